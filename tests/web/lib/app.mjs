// One page of the app under test: opened with the page contract's query parameters, its log
// lines (the app console.logs every one), the files it hands to pelloraOnFile, every request it
// made, and ways to act on it as a phone would (touches, the orientation sensor).
import { kHeight, kWidth, phoneViewport } from './browser.mjs';
import { decodePng } from './png.mjs';
import os from 'node:os';

// Time-outs only guard against a hang. SwiftShader draws on the CPU, so a machine with few cores
// (CI has two) runs the app several times slower: the guards grow with it.
const kGuardScale = Number(process.env.PELLORA_WEB_GUARD_SCALE) ||
  ((os.availableParallelism?.() ?? os.cpus().length) <= 4 ? 4 : 1);
const guard = (ms) => ms * kGuardScale;

const kInPage = () => {
  // The app hands files over as Uint8Array; base64 crosses into node far cheaper than JSON.
  globalThis.pelloraOnFile = (name, bytes) => {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    globalThis.__pelloraFile(String(name), btoa(text));
  };
  addEventListener('securitypolicyviolation', (e) => {
    globalThis.__pelloraViolation?.(`${e.violatedDirective} ${e.blockedURI}`);
  });
};

// Permissions go through the browser's own session (the page's has no Browser domain), kept
// open: the browser forgets a session's permission overrides when it detaches.
const sessions = new WeakMap();
async function browserSession(browser) {
  if (!sessions.has(browser)) sessions.set(browser, browser.target().createCDPSession());
  return sessions.get(browser);
}

export function appUrl(origin, query = {}) {
  const url = new URL('/index.html', origin);
  for (const [key, value] of Object.entries(query)) {
    for (const v of Array.isArray(value) ? value : [value]) url.searchParams.append(key, String(v));
  }
  return url.href;
}

export class AppPage {
  constructor(page, context) {
    this.page = page;
    this.context = context;
    this.lines = [];
    this.files = new Map();
    this.requests = [];   // {url, failure}
    this.violations = [];
    this.errors = [];
    this.waiters = [];
    this.exitStatus = null;
  }

  // Opens a new page (in `context`, else a fresh one of its own) at the app with `query`.
  // orientation: {alpha, beta, gamma} set before the load (null: the sensor is left alone);
  // sensors: grant the motion sensors to the site; beforeLoad(page, cdp, app): more set-up.
  static async open(browser, origin, { context = null, dpr = 1, query = {}, orientation = null,
    sensors = true, camera = true, beforeLoad = null, navigate = true } = {}) {
    const ctx = context || await browser.createBrowserContext();
    const page = await ctx.newPage();
    const app = new AppPage(page, context ? null : ctx);
    app.origin = origin;
    await page.setViewport(phoneViewport(dpr));
    app.cdp = await page.createCDPSession();
    const bcdp = await browserSession(browser);
    const permissions = [];
    if (sensors) permissions.push('sensors');
    if (camera) permissions.push('videoCapture', 'audioCapture');
    if (permissions.length) {
      await bcdp.send('Browser.grantPermissions', { origin, browserContextId: ctx.id, permissions });
    }
    if (!camera) {
      await bcdp.send('Browser.setPermission', { origin, browserContextId: ctx.id,
        permission: { name: 'camera' }, setting: 'denied' });
    }
    if (orientation) await app.setOrientation(orientation);
    page.on('console', (m) => app.onLine(m.text()));
    page.on('pageerror', (e) => app.errors.push(String(e?.message || e)));
    page.on('request', (r) => app.requests.push({ url: r.url(), from: 'page' }));
    page.on('requestfailed', (r) => {
      const rec = app.requests.findLast((x) => x.url === r.url());
      if (rec) rec.failure = r.failure()?.errorText;
    });
    await page.exposeFunction('__pelloraFile', (name, b64) => {
      app.files.set(name, Buffer.from(b64, 'base64'));
    });
    await page.exposeFunction('__pelloraViolation', (v) => app.violations.push(v));
    await page.evaluateOnNewDocument(kInPage);
    app.browserCdp = bcdp;
    app.contextId = ctx.id;
    if (beforeLoad) await beforeLoad(page, app.cdp, app);
    app.url = appUrl(origin, query);
    if (navigate) await page.goto(app.url, { waitUntil: 'load' });
    return app;
  }

  onLine(text) {
    this.lines.push(text);
    const m = /^scenario: finished with status (\d+)/.exec(text);
    if (m) this.exitStatus = Number(m[1]);
    this.waiters = this.waiters.filter((w) => !w.check(text));
    // A scenario that ended, or an app that stopped, will write none of the lines still awaited.
    if (m || /^page: the app stopped/.test(text)) for (const w of this.waiters.splice(0)) w.ended(text);
  }

  // The first log line (from the start of the page) that matches `pattern`, a string it
  // contains or a RegExp; waits for it while the app runs (`timeout` guards against a hang).
  waitForLog(pattern, { timeout = 90000, since = 0 } = {}) {
    const test = (t) => (typeof pattern === 'string' ? t.includes(pattern) : pattern.test(t));
    const seen = this.lines.slice(since).find(test);
    if (seen !== undefined) return Promise.resolve(seen);
    timeout = guard(timeout);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no log line ${pattern} within ${timeout / 1000} s; last lines:\n  ` +
          this.lines.slice(-15).join('\n  ')));
      }, timeout);
      const waiter = {
        check: (t) => (test(t) ? (clearTimeout(timer), resolve(t), true) : false),
        ended: (t) => {
          clearTimeout(timer);
          reject(new Error(`no log line ${pattern} before "${t}"; last lines:\n  ${this.logTail(15)}`));
        },
      };
      this.waiters.push(waiter);
    });
  }

  hasLog(pattern) {
    return this.lines.some((t) => (typeof pattern === 'string' ? t.includes(pattern) : pattern.test(t)));
  }

  // Waits for the scenario's end; gives its status and checks globalThis.pelloraExit agrees.
  async waitForExit({ timeout = 150000 } = {}) {
    await this.waitForLog(/^scenario: finished with status \d+/, { timeout });
    const exit = await this.page.waitForFunction(() => globalThis.pelloraExit, { timeout: guard(10000) })
      .then((h) => h.jsonValue());
    if (exit.status !== this.exitStatus) {
      throw new Error(`pelloraExit says ${exit.status}, the log says ${this.exitStatus}`);
    }
    return exit.status;
  }

  stats() { return this.page.evaluate(() => globalThis.pelloraStats?.() ?? null); }

  // Waits until the app has run `n` more frames than now (counted by the app itself).
  async waitFrames(n, { timeout = 60000 } = {}) {
    const start = (await this.stats())?.frames ?? 0;
    await this.page.waitForFunction((f) => (globalThis.pelloraStats?.().frames ?? 0) >= f,
      { timeout: guard(timeout), polling: 'raf' }, start + n);
  }

  // Frames run until `seconds` of the app's game time went by: on a slow machine each frame
  // covers more of it (up to a tenth of a second), so a count of frames would not do.
  async waitGameSeconds(seconds, { timeout = 60000 } = {}) {
    const start = (await this.stats())?.time ?? 0;
    await this.page.waitForFunction((t) => (globalThis.pelloraStats?.().time ?? 0) >= t,
      { timeout: guard(timeout), polling: 'raf' }, start + seconds);
  }

  async screenshot() {
    return decodePng(await this.page.screenshot({ type: 'png' }));
  }

  // The orientation sensor as the phone would report it (degrees).
  setOrientation({ alpha, beta, gamma }) {
    return this.cdp.send('DeviceOrientation.setDeviceOrientationOverride', { alpha, beta, gamma });
  }

  // A finger: type touchStart | touchMove | touchEnd at CSS pixel (x, y), origin top left.
  touch(type, x, y, id = 0) {
    return this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id, radiusX: 4, radiusY: 4, force: 1 }],
    });
  }

  // The app's own pixels: CSS size, for tests that work in fractions of the screen.
  get size() { return { width: kWidth, height: kHeight }; }

  logTail(n = 20) { return this.lines.slice(-n).join('\n  '); }

  async close() {
    await this.page.close().catch(() => {});
    if (this.context) await this.context.close().catch(() => {});
  }
}
