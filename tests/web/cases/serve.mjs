// The site as `scripts/web serve` serves it (web/serve.py, not the tests' own server): compressed,
// with a validator per file version, so that a later visit revalidates instead of downloading the
// whole site again (the page's files are fetched past the cache every visit); a changed file is
// sent anew; and the app starts from it in the browser.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { root } from '../lib/paths.mjs';
import { copySite } from '../lib/rebuild.mjs';

// Starts web/serve.py on a free port of 127.0.0.1; { origin, requests (its request log), stop }.
async function startServePy(site) {
  const certs = mkdtempSync(path.join(os.tmpdir(), 'pellora-certs-'));
  const child = spawn('python3', [path.join(root, 'web', 'serve.py'), '--site', site, '--certs', certs, '--port', '0'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const log = [];
  child.stderr.on('data', (d) => log.push(...String(d).split('\n').filter(Boolean)));
  const origin = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /serving .* at (http:\/\/[^/\s]+)\//.exec(out);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`serve.py ended with ${code}: ${out} ${log.join(' ')}`)));
  });
  // "GET /pellora.wasm HTTP/1.1" 304 -
  const requests = () => log.map((l) => /"GET (\S+) [^"]*" (\d{3})/.exec(l)).filter(Boolean)
    .map((m) => ({ path: m[1].split('?')[0], status: Number(m[2]) }));
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.on('exit', resolve);
    child.kill('SIGTERM');
  });
  return { origin, requests, stop };
}

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

export default {
  name: 'served-by-scripts-web',
  async run(t) {
    const site = copySite(t.site);
    const server = await startServePy(site);
    t.servers.push(server);
    const gz = { 'Accept-Encoding': 'gzip' };

    // Compressed, with a validator; asked again with it, nothing is sent.
    const wasm = await get(`${server.origin}/pellora.wasm`, gz);
    assert.equal(wasm.status, 200);
    assert.equal(wasm.headers['content-encoding'], 'gzip');
    assert.equal(wasm.headers['x-content-type-options'], 'nosniff');
    assert.ok(zlib.gunzipSync(wasm.body).equals(readFileSync(path.join(site, 'pellora.wasm'))),
      'the compressed wasm is not the file');
    const etag = wasm.headers.etag;
    assert.ok(etag, 'no validator on the compressed wasm: every visit downloads it again');
    const again = await get(`${server.origin}/pellora.wasm`, { ...gz, 'If-None-Match': etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);

    // A changed file is sent anew under another validator, the old one no longer matching.
    const manifest = path.join(site, 'manifest.webmanifest');
    const first = await get(`${server.origin}/manifest.webmanifest`, gz);
    const changed = readFileSync(manifest, 'utf8').replace('{', '{\n  "changed_for_test": true,');
    writeFileSync(manifest, changed);
    const after = await get(`${server.origin}/manifest.webmanifest`, { ...gz, 'If-None-Match': first.headers.etag });
    assert.equal(after.status, 200, 'a changed file was answered as unchanged');
    assert.equal(zlib.gunzipSync(after.body).toString('utf8'), changed);
    assert.notEqual(after.headers.etag, first.headers.etag);

    // The app starts from it; a second visit revalidates the big files instead of fetching them.
    const app = await t.open({ origin: server.origin, orientation: { alpha: 0, beta: 90, gamma: 0 } });
    await app.waitForLog(/^host: first frame/);
    const seen = server.requests().length;
    const from = app.lines.length;
    await app.page.goto(`${server.origin}/index.html`);
    await app.waitForLog(/^host: first frame/, { since: from });
    const later = server.requests().slice(seen).filter((r) => ['/pellora.wasm', '/pellora.data'].includes(r.path));
    assert.ok(later.length >= 2, `the second visit asked the server for ${JSON.stringify(later)}`);
    assert.deepEqual(later.filter((r) => r.status !== 304), [],
      `the second visit downloaded the big files again: ${JSON.stringify(later)}`);
  },
};
