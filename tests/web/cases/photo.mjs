// The photo button: the picture of the screen goes to the share path, as a PNG file to the
// browser's share sheet where it takes files, else as a download.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { decodePng } from '../lib/png.mjs';
import { kQuickAds, dropAndRoam, toPlayScreen } from '../lib/scenarios.mjs';

const kPhoto = `${toPlayScreen}${dropAndRoam}tap TakePhotoButton
wait 3
`;

// The browser's share sheet, answering "shared" and keeping what it was given.
async function withShareSheet(page) {
  const shared = [];
  await page.exposeFunction('__pelloraShared', (entry) => shared.push(entry));
  await page.evaluateOnNewDocument(() => {
    navigator.canShare = (data) => Array.isArray(data?.files) && data.files.length > 0;
    navigator.share = async (data) => {
      const files = [];
      for (const f of data.files || []) {
        const bytes = new Uint8Array(await f.arrayBuffer());
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        files.push({ name: f.name, type: f.type, b64: btoa(text) });
      }
      await globalThis.__pelloraShared({ title: data.title, text: data.text, files });
    };
  });
  return shared;
}

function checkPhoto(bytes, what) {
  const img = decodePng(bytes);
  assert.equal(`${img.width}x${img.height}`, '360x780', `${what}: not a picture of the whole screen`);
  // The fake camera's green behind the scene, as the page showed it under the canvas (a photo
  // without its camera picture is black there).
  const at = (4 * img.width + 4) * 4;
  const [r, g, b] = img.data.subarray(at, at + 3);
  assert.ok(g > r + 60 && g > b + 60, `${what}: no camera picture in the corner (${r}, ${g}, ${b})`);
  return img;
}

export default {
  name: 'photo-to-share',
  async run(t) {
    let shared = null;
    const sheet = await t.open({
      query: { scenario: t.scenario('photo-share.scn', kPhoto + 'expect-log "Share result: Shared"\nquit\n'), set: kQuickAds },
      beforeLoad: async (page) => { shared = await withShareSheet(page); },
    });
    // Without a share sheet for files: a download of the same picture.
    const downloads = mkdtempSync(path.join(os.tmpdir(), 'pellora-dl-'));
    let finished;
    const downloaded = new Promise((resolve) => { finished = resolve; });
    const plain = await t.open({
      query: { scenario: t.scenario('photo-download.scn', kPhoto + 'quit\n'), set: kQuickAds },
      beforeLoad: async (page, cdp, app) => {
        await page.evaluateOnNewDocument(() => { delete Navigator.prototype.share; delete Navigator.prototype.canShare; });
        // Downloads belong to the browser: its session sets where they go and reports them.
        await app.browserCdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName',
          browserContextId: app.contextId, downloadPath: downloads, eventsEnabled: true });
        app.browserCdp.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') finished(e.guid); });
      },
    });

    assert.equal(await sheet.waitForExit(), 0, `sharing failed:\n  ${sheet.logTail()}`);
    assert.equal(shared.length, 1, `the share sheet was called ${shared.length} times`);
    const [file] = shared[0].files;
    assert.ok(file, 'the share sheet got no file');
    assert.equal(file.type, 'image/png');
    assert.match(file.name, /\.png$/);
    t.file('shared.png', checkPhoto(Buffer.from(file.b64, 'base64'), 'shared file') && Buffer.from(file.b64, 'base64'));

    assert.equal(await plain.waitForExit(), 0, `the photo without a share sheet failed:\n  ${plain.logTail()}`);
    const guard = new Promise((_, reject) => setTimeout(() => reject(new Error(
      `no download finished; files: ${readdirSync(downloads).join(', ') || 'none'}`)), 30000));
    const guid = await Promise.race([downloaded, guard]);
    checkPhoto(readFileSync(path.join(downloads, guid)), 'downloaded file');
  },
};
