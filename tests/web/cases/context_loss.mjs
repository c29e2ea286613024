// The WebGL context lost and restored, as a phone's browser does to a page it put aside: the app
// draws again with a new renderer, and the pictures only the GPU held (the creature buttons'
// pictures, the ad banner) are made again instead of drawing blank.
import assert from 'node:assert/strict';
import { difference } from '../lib/png.mjs';
import { kQuickAds, idle, mark, markLine } from '../lib/scenarios.mjs';

// The fish grid: the buttons' pictures fill most of it.
const kGridBox = { x0: 0.03, y0: 0.32, x1: 0.97, y1: 0.88 };
const kGrid = `wait 4.5
tap StartButton
wait 2.5
tap FishesButton
wait 3
`;

export default {
  name: 'context-loss-and-restore',
  async run(t) {
    const scenario = t.scenario('grid.scn', kGrid + mark('FishPanel') + idle);
    const app = await t.open({ orientation: { alpha: 0, beta: 90, gamma: 0 }, query: { scenario, set: kQuickAds } });
    await app.waitForLog(markLine('FishPanel'));
    await app.waitFrames(30);
    const before = await app.screenshot();
    t.file('before.png', await app.page.screenshot());

    await app.page.evaluate(() => {
      const gl = document.querySelector('canvas').getContext('webgl2');
      globalThis.__loseContext = gl.getExtension('WEBGL_lose_context');
      globalThis.__loseContext.loseContext();
    });
    await app.waitForLog(/^host: the WebGL context was lost/);
    await app.page.evaluate(() => globalThis.__loseContext.restoreContext());
    await app.waitForLog(/^host: the WebGL context was restored/);
    await app.waitFrames(30);
    const after = await app.screenshot();
    t.file('after.png', await app.page.screenshot());

    const d = difference(before, after, kGridBox);
    assert.ok(d < 3, `the grid looks different after the context came back (mean difference ${d.toFixed(1)})`);
  },
};
