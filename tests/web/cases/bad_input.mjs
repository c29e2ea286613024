// Bad input a headless browser can make: each gets a clear log line, and the child sees the app
// (or, without WebGL 2, a friendly page) rather than a broken screen; saved points survive
// what they should.
import assert from 'node:assert/strict';
import { spread } from '../lib/png.mjs';
import { earnBonus, kQuickAds, mark, markLine, toPlayScreen } from '../lib/scenarios.mjs';

const kLevel = { alpha: 0, beta: 90, gamma: 0 };
const inPage = (fn) => (page) => page.evaluateOnNewDocument(fn);

// The app is up and drawing: its first frame, some frames after it, and a picture that is not a
// flat colour.
async function running(app) {
  await app.waitForLog(/^host: first frame/);
  await app.waitFrames(30);
  const shot = await app.screenshot();
  assert.ok(spread(shot) > 8, 'the screen is one flat colour');
}

// Many rotation checks in a row: the test turns the view by touch meanwhile and reads the
// camera's rotation from the probe's lines.
const kRotationPoll = Array.from({ length: 40 }, () =>
  'wait 0.25\ncall @ViewProbe ViewProbe.Check "rotation Main Camera 0 0 0 1"\n').join('');
const rotations = (app) => app.lines.filter((l) => l.includes('rotation Main Camera'))
  .map((l) => (/have (.+), want/.exec(l) || [null, '0 0 0 1'])[1]);

const kCases = [
  {
    name: 'camera denied',
    open: { orientation: kLevel, beforeLoad: inPage(() => {
      navigator.mediaDevices.getUserMedia = () =>
        Promise.reject(new DOMException('Permission denied', 'NotAllowedError'));
    }) },
    async check(app) {
      await running(app);
      await app.waitForLog(/^camera: .*denied.*drawn room/);
    },
  },
  {
    name: 'no camera',
    open: { orientation: kLevel, beforeLoad: inPage(() => {
      navigator.mediaDevices.getUserMedia = () =>
        Promise.reject(new DOMException('Requested device not found', 'NotFoundError'));
    }) },
    async check(app) {
      await running(app);
      await app.waitForLog(/^camera: no camera.*drawn room/);
    },
  },
  {
    // Without the sensor permission the browser sends one event with no angles, as a phone
    // without the sensor would: a drag on the screen turns the view instead.
    name: 'no orientation sensor',
    open: (t) => ({ sensors: false, query: { scenario: t.scenario('no-sensor.scn',
      toPlayScreen + mark('GamePanel') + kRotationPoll + 'quit\n'), set: kQuickAds } }),
    async check(app) {
      await app.waitForLog(markLine('GamePanel'), { timeout: 120000 });
      await app.waitForLog(/^gyroscope: no orientation sensor/);
      const from = rotations(app).length;
      // A finger across the middle of the view, from the right to the left.
      await app.touch('touchStart', 300, 420, 5);
      for (let k = 1; k <= 10; ++k) {
        await app.touch('touchMove', 300 - 20 * k, 420, 5);
        await app.waitFrames(1);
      }
      await app.touch('touchEnd', 100, 420, 5);
      const first = rotations(app)[from - 1];
      await app.waitForLog(/rotation Main Camera/, { since: app.lines.length });
      const later = rotations(app).at(-1);
      assert.notEqual(later, first, 'a drag did not turn the view without the sensor');
    },
  },
  {
    name: 'storage blocked',
    open: { orientation: kLevel, beforeLoad: inPage(() => {
      IDBFactory.prototype.open = function() {
        throw new DOMException('The user denied permission to access the database.', 'SecurityError');
      };
    }) },
    async check(app) {
      await running(app);
      await app.waitForLog(/^storage: .*(blocked|no saved data|cannot save)/);
    },
  },
  {
    // Every write to IndexedDB refused for want of room: the points earned stay for this visit.
    name: 'storage full',
    open: (t) => ({ orientation: kLevel, query: { scenario: t.scenario('storage-full.scn', earnBonus), set: kQuickAds },
      beforeLoad: inPage(() => {
        for (const op of ['put', 'add']) {
          IDBObjectStore.prototype[op] = function() {
            throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          };
        }
      }) }),
    async check(app) {
      assert.equal(await app.waitForExit(), 0, 'the points were not kept for the visit');
      assert.ok(app.hasLog(/^storage: the browser's storage is full/), 'no line about the full storage');
    },
  },
  {
    name: 'WebGL 2 missing',
    open: { beforeLoad: inPage(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function(kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    }) },
    async check(app) {
      await app.waitForLog(/WebGL 2/);
      const shown = await app.page.evaluate(() => {
        const m = document.getElementById('message');
        return m && !m.hidden && m.getBoundingClientRect().height > 0 ? m.innerText : '';
      });
      assert.match(shown, /cannot show the animals/i, 'no friendly page');
      assert.ok(!app.requests.some((r) => r.url.endsWith('/pellora.wasm')), 'the app was downloaded anyway');
    },
  },
  {
    // The page arrived, then the network went: the app's own files cannot come.
    name: 'first visit offline',
    open: { beforeLoad: async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (r) => (/\/pellora\.(js|wasm|data)$/.test(r.url())
        ? r.abort('internetdisconnected') : r.continue()));
    } },
    async check(app) {
      await app.waitForLog(/first visit needs the network|could not be downloaded/);
      const shown = await app.page.evaluate(() => {
        const m = document.getElementById('message');
        return m && !m.hidden ? m.innerText : '';
      });
      assert.match(shown, /internet/i, 'no friendly page');
    },
  },
];

export default {
  name: 'bad-input',
  async run(t) {
    const opened = await Promise.all(kCases.map(async (c) => {
      const opts = typeof c.open === 'function' ? c.open(t) : c.open;
      return t.open({ ...opts, query: opts.query || { set: kQuickAds } });
    }));
    const failures = [];
    await Promise.all(kCases.map(async (c, i) => {
      try {
        await c.check(opened[i]);
      } catch (e) {
        failures.push(`${c.name}: ${e.message}\n  ${opened[i].logTail(12)}`);
      }
    }));
    // The abandoned download is the test's own doing, not a page error.
    assert.deepEqual(failures, []);
  },
};
