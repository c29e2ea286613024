// The web benchmark: our app and the peer viewer (the same first fish, exported as .glb by our
// exporter) in Debian's headless Chromium on this machine, 360 x 780 CSS pixels, one run, one
// table side by side, our figures against the goals in bench/goals.json ("web/..." keys).
//   node bench/web/run.mjs --site build/web/site --glb-tool build/release/content/generator/pellora_export_glb
//     [--json OUT.json] [--seconds N]
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { appUrl } from '../../tests/web/lib/app.mjs';
import { launchBrowser, phoneViewport } from '../../tests/web/lib/browser.mjs';
import { packagePath, root } from '../../tests/web/lib/paths.mjs';
import { StaticServer } from '../../tests/web/lib/server.mjs';
import { kQuickAds, dropAndRoam, mark, markLine, idle, toPlayScreen } from '../../tests/web/lib/scenarios.mjs';
import { rendererMemory } from './memory.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

function parseArgs(argv) {
  const args = { site: path.join(root, 'build/web/site'), seconds: 6, json: null, pages: ['ours', 'peer'],
    glbTool: path.join(root, 'build/release/content/generator/pellora_export_glb') };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--site') args.site = path.resolve(argv[++i]);
    else if (a === '--glb-tool') args.glbTool = path.resolve(argv[++i]);
    else if (a === '--json') args.json = path.resolve(argv[++i]);
    else if (a === '--seconds') args.seconds = Number(argv[++i]);
    else if (a === '--pages') args.pages = argv[++i].split(',');
    else throw new Error(`unknown argument ${a}`);
  }
  return args;
}

// In every page: when the first frame showed (ms after navigation started) and a count of the
// page's animation frames.
function pageProbe() {
  globalThis.__rafFrames = 0;
  const tick = () => { ++globalThis.__rafFrames; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  const ours = () => {
    let frames = 0;
    try { frames = globalThis.pelloraStats?.().frames ?? 0; } catch { /* the app is not there yet */ }
    if (frames >= 1) globalThis.__firstFrame ??= performance.now();
    else requestAnimationFrame(ours);
  };
  requestAnimationFrame(ours);
  document.addEventListener('load', (e) => {
    if (e.target?.tagName === 'MODEL-VIEWER') requestAnimationFrame(() => { globalThis.__firstFrame ??= performance.now(); });
  }, true);
}

// One page in a browser of its own (its renderer's memory is then its own).
async function openPage({ url, dpr, ready, server, visitedBefore = null }) {
  const browser = await launchBrowser();
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  for (const p of await browser.pages()) if (p !== page) await p.close();
  await page.setViewport(phoneViewport(dpr));
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  await cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha: 0, beta: 60, gamma: 0 });
  const bcdp = await browser.target().createCDPSession();
  await bcdp.send('Browser.grantPermissions', { origin: server.origin, browserContextId: context.id,
    permissions: ['sensors', 'videoCapture'] });
  const lines = [];
  const outside = [];
  let waiters = [];
  lines.waitFor = (pattern, timeout = 120000) => new Promise((resolve, reject) => {
    if (lines.some((l) => pattern.test(l))) return resolve();
    const timer = setTimeout(() => reject(new Error(`no line ${pattern}; last: ${lines.slice(-8).join(' | ')}`)), timeout);
    waiters.push({ pattern, done: () => { clearTimeout(timer); resolve(); } });
  });
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    waiters = waiters.filter((w) => (w.pattern.test(text) ? (w.done(), false) : true));
  });
  page.on('request', (r) => { if (!r.url().startsWith(server.origin) && !/^(data|blob):/.test(r.url())) outside.push(r.url()); });
  await page.evaluateOnNewDocument(pageProbe);
  if (visitedBefore) {
    // An earlier visit that ran for a while, so that the browser keeps the compiled code.
    await page.goto(visitedBefore, { waitUntil: 'load' });
    const frames = () => page.evaluate(() => globalThis.pelloraStats?.().frames ?? 0);
    for (let i = 0; i < 240 && (await frames()) < 600; ++i) await new Promise((r) => setTimeout(r, 500));
  }
  const sentBefore = server.bytesSent();
  await page.goto(url, { waitUntil: 'load' });
  await ready(page, lines);
  const firstFrameMs = await page.evaluate(() => globalThis.__firstFrame ?? null);
  return { browser, context, page, cdp, lines, outside, firstFrameMs, coldBytes: () => server.bytesSent() - sentBefore };
}

// Frames per second, main-thread milliseconds per frame over a window of `seconds`.
async function steady(p, seconds) {
  const metric = async () => Object.fromEntries((await p.cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const m0 = await metric();
  const s0 = await p.page.evaluate(() => ({ raf: globalThis.__rafFrames, t: performance.now(), app: globalThis.pelloraStats?.().frames ?? null }));
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const m1 = await metric();
  const s1 = await p.page.evaluate(() => ({ raf: globalThis.__rafFrames, t: performance.now(), app: globalThis.pelloraStats?.().frames ?? null, stats: globalThis.pelloraStats?.() ?? null }));
  const secs = (s1.t - s0.t) / 1000;
  const frames = s1.app !== null ? s1.app - s0.app : s1.raf - s0.raf;
  return {
    fps: frames / secs,
    rafFps: (s1.raf - s0.raf) / secs,
    taskMsPerFrame: ((m1.TaskDuration - m0.TaskDuration) * 1000) / Math.max(1, frames),
    appFrameMs: s1.stats?.frameMs ?? null,
    heapMB: s1.stats ? s1.stats.heapBytes / 2 ** 20 : null,
    heapTopMB: s1.stats?.heapTopBytes ? s1.stats.heapTopBytes / 2 ** 20 : null,
    heapInUseMB: s1.stats?.heapInUseBytes ? s1.stats.heapInUseBytes / 2 ** 20 : null,
    jsHeapMB: m1.JSHeapUsedSize / 2 ** 20,
  };
}

async function measure(name, { url, server, ready, seconds, warmUrl }) {
  const out = { name };
  for (const dpr of [1, 2]) {
    const p = await openPage({ url, dpr, ready, server });
    try {
      const s = await steady(p, seconds);
      out[`fps${dpr}`] = s.fps;
      out[`rafFps${dpr}`] = s.rafFps;
      out[`mainMs${dpr}`] = s.taskMsPerFrame;
      out[`appFrameMs${dpr}`] = s.appFrameMs;
      if (dpr === 1) {
        out.coldFirstFrameMs = p.firstFrameMs;
        out.coldBytes = p.coldBytes();
        out.heapMB = s.heapMB;
        out.heapTopMB = s.heapTopMB;
        out.heapInUseMB = s.heapInUseMB;
        out.jsHeapMB = s.jsHeapMB;
        out.memory = rendererMemory(p.browser.process().pid);
        out.outside = p.outside;
        // Warm: the same browser navigates to the page again (its HTTP cache and worker ready).
        await p.page.goto('about:blank');
        await p.page.goto(warmUrl || url, { waitUntil: 'load' });
        const from = p.lines.length;
        await p.page.waitForFunction(() => globalThis.__firstFrame !== undefined, { timeout: 60000, polling: 'raf' })
          .catch((e) => { throw new Error(`${e.message}; the page said:\n  ${p.lines.slice(from).slice(-15).join('\n  ')}`); });
        out.warmFirstFrameMs = await p.page.evaluate(() => globalThis.__firstFrame);
      }
    } finally {
      await p.browser.close();
    }
  }
  return out;
}

function loadGoals() {
  const goals = JSON.parse(readFileSync(path.join(root, 'bench/goals.json'), 'utf8'));
  return Object.fromEntries(Object.entries(goals).filter(([k]) => k.startsWith('web/')));
}

const kRows = [
  ['fps at DPR 1', 'fps1', 'web/fps_dpr1', (v) => v.toFixed(1)],
  ['fps at DPR 2', 'fps2', 'web/fps_dpr2', (v) => v.toFixed(1)],
  ['main-thread ms/frame, DPR 1', 'mainMs1', 'web/main_thread_ms_dpr1', (v) => v.toFixed(2)],
  ['main-thread ms/frame, DPR 2', 'mainMs2', null, (v) => v.toFixed(2)],
  ['engine frame ms (pelloraStats), DPR 1', 'appFrameMs1', null, (v) => v.toFixed(2)],
  ['longest engine frame taking a photo, ms', 'photoLongestMs', 'web/photo_longest_frame_ms', (v) => v.toFixed(1)],
  ['longest engine frame of the photo run, first visit, ms', 'runLongestFirstMs', null, (v) => v.toFixed(1)],
  ['  its frame number', 'runLongestFirstFrame', null, (v) => v.toFixed(0)],
  ['longest engine frame of the photo run, later visit, ms', 'runLongestLaterMs', 'web/run_longest_frame_later_visit_ms', (v) => v.toFixed(1)],
  ['  its frame number', 'runLongestLaterFrame', null, (v) => v.toFixed(0)],
  ['first frame cold, ms', 'coldFirstFrameMs', 'web/first_frame_cold_ms', (v) => v.toFixed(0)],
  ['first frame warm, ms', 'warmFirstFrameMs', 'web/first_frame_warm_ms', (v) => v.toFixed(0)],
  ['bytes sent cold, MB (compressed)', 'coldMB', 'web/first_visit_MB', (v) => v.toFixed(3)],
  ['renderer RSS, MB', 'rendererMB', 'web/renderer_MB', (v) => v.toFixed(0)],
  ['renderer PSS, MB', 'rendererPssMB', null, (v) => v.toFixed(0)],
  ['  of it shared-memory regions (RSS), MB', 'sharedMB', null, (v) => v.toFixed(0)],
  ['  wasm heap, MB', 'heapMB', null, (v) => v.toFixed(0)],
  ['    of it handed out at some time (its top), MB', 'heapTopMB', null, (v) => v.toFixed(1)],
  ['    of it in use now, MB', 'heapInUseMB', null, (v) => v.toFixed(1)],
  ['  JS heap used, MB', 'jsHeapMB', null, (v) => v.toFixed(1)],
  ['GPU process RSS, MB', 'gpuMB', null, (v) => v.toFixed(0)],
];

function flatten(r) {
  return { ...r, coldMB: r.coldBytes / 1e6, rendererMB: r.memory?.renderer?.rssMB,
    rendererPssMB: r.memory?.renderer?.pssMB, sharedMB: r.memory?.renderer?.sharedRssMB,
    gpuMB: r.memory?.gpu?.rssMB };
}

function table(ours, peer, goals) {
  const rows = [['measure', 'Pellora', 'peer', 'goal', 'verdict']];
  for (const [label, key, goalKey, fmt] of kRows) {
    const show = (v) => (v === null || v === undefined || Number.isNaN(v) ? '-' : fmt(v));
    const goal = goalKey ? goals[goalKey] : null;
    let verdict = '';
    if (goal && typeof ours[key] === 'number') {
      verdict = (goal.better === 'higher' ? ours[key] >= goal.goal : ours[key] <= goal.goal) ? 'ok' : 'MISSED';
    }
    rows.push([label, show(ours[key]), show(peer[key]), goal ? `${goal.better === 'higher' ? '>=' : '<='} ${goal.goal}` : '-', verdict]);
  }
  const w = rows[0].map((_, i) => Math.max(...rows.map((r) => r[i].length)));
  return rows.map((r) => r.map((c, i) => (i === 0 ? c.padEnd(w[i]) : c.padStart(w[i]))).join('  ')).join('\n');
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  // The peer's page: the viewer from npm and our exporter's .glb of the first fish.
  const peerDir = mkdtempSync(path.join(os.tmpdir(), 'pellora-peer-'));
  copyFileSync(path.join(here, 'peer.html'), path.join(peerDir, 'index.html'));
  copyFileSync(path.join(here, 'peer.css'), path.join(peerDir, 'peer.css'));
  copyFileSync(packagePath('@google/model-viewer', 'dist/model-viewer.min.js'), path.join(peerDir, 'model-viewer.min.js'));
  execFileSync(args.glbTool, ['0', path.join(peerDir, 'fish.glb')], { stdio: ['ignore', 'inherit', 'inherit'] });

  const scnDir = mkdtempSync(path.join(os.tmpdir(), 'pellora-bench-'));
  writeFileSync(path.join(scnDir, 'roam.scn'), toPlayScreen + dropAndRoam + mark('Joystick') + idle);
  writeFileSync(path.join(scnDir, 'photo.scn'), toPlayScreen + dropAndRoam +
    'wait 1\ntap TakePhotoButton\nwait 1\n' + mark('Photo') + idle);
  const ourServer = await new StaticServer({ mounts: { '/': args.site, '/__bench__/': scnDir } }).start();
  const peerServer = await new StaticServer({ mounts: { '/': peerDir } }).start();

  const none = { name: '-', outside: [] };
  console.error('bench: our app (fish roaming, jewels out, the fake camera behind)');
  const ours = !args.pages.includes('ours') ? none : flatten(await measure('Pellora', {
    url: appUrl(ourServer.origin, { scenario: '__bench__/roam.scn', set: kQuickAds }),
    warmUrl: appUrl(ourServer.origin, {}),
    server: ourServer, seconds: args.seconds,
    ready: (page, lines) => lines.waitFor(new RegExp(markLine('Joystick'))),
  }));
  if (args.pages.includes('ours')) {
    // The photo: the longest main-thread frame of the last 120 (the press, the read, the PNG);
    // and the longest of the whole run (start, the play screen's load, the drop, the photo), on
    // a first visit (the browser compiles each function of the wasm at its first call) and on
    // a later one (the compiled code kept).
    for (const later of [false, true]) {
      console.error(`bench: our app taking a photo${later ? ', a later visit' : ''}`);
      const p = await openPage({ url: appUrl(ourServer.origin, { scenario: '__bench__/photo.scn', set: kQuickAds }),
        dpr: 1, server: ourServer, ready: (page, lines) => lines.waitFor(new RegExp(markLine('Photo'))),
        visitedBefore: later ? appUrl(ourServer.origin, { set: kQuickAds }) : null });
      try {
        const s = await p.page.evaluate(() => globalThis.pelloraStats());
        if (!later) ours.photoLongestMs = s.longestFrameMs;
        ours[later ? 'runLongestLaterMs' : 'runLongestFirstMs'] = s.longestEverMs;
        ours[later ? 'runLongestLaterFrame' : 'runLongestFirstFrame'] = s.longestEverFrame;
      } finally {
        await p.browser.close();
      }
    }
  }
  console.error('bench: the peer viewer');
  const peer = !args.pages.includes('peer') ? none : flatten(await measure('peer', {
    url: `${peerServer.origin}/index.html`, server: peerServer, seconds: args.seconds,
    ready: (page) => page.waitForFunction(() => globalThis.__firstFrame !== undefined, { timeout: 60000, polling: 'raf' }),
  }));
  await ourServer.stop();
  await peerServer.stop();

  console.log(table(ours, peer, loadGoals()));
  for (const r of [ours, peer]) {
    if (r.outside.length) console.log(`${r.name}: requests outside its site: ${r.outside.join(' ')}`);
    if (r.memory?.renderer?.regions?.length) {
      console.log(`${r.name}: the renderer's largest shared regions: ` +
        r.memory.renderer.regions.slice(0, 5).map((g) => `${g.name} ${g.rssMB.toFixed(1)} MB x${g.count}`).join(', '));
    }
  }
  if (args.json) writeFileSync(args.json, JSON.stringify({ ours, peer }, null, 2));
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exitCode = 1;
});
