// The built-in tour in the browser: it runs to the end and hands every stop's picture to the
// page, each a real picture of the screen at that stop (saved under the case's output folder
// for a look beside the desktop tour's).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { root } from '../lib/paths.mjs';
import { decodePng, difference, spread } from '../lib/png.mjs';

// The stops are the desktop tour's own, as player/tour.cpp lists them.
const kStops = [...readFileSync(path.join(root, 'player', 'tour.cpp'), 'utf8')
  .matchAll(/"(\d\d-[a-z0-9-]+\.png)"/g)].map((m) => m[1]);

export default {
  name: 'tour',
  async run(t) {
    const app = await t.open({ orientation: { alpha: 0, beta: 90, gamma: 0 }, query: { tour: 1 } });
    const status = await app.waitForExit({ timeout: 180000 });
    assert.equal(status, 0, `the tour ended with status ${status}:\n  ${app.logTail()}`);
    // The in-house ads' pictures (decoded by the browser's own decoder) all came.
    assert.ok(!app.hasLog(/qv: picture .* not used/),
      `an ad picture was not used:\n  ${app.lines.filter((l) => /qv: picture/.test(l)).join('\n  ')}`);
    const byName = new Map([...app.files].map(([name, bytes]) => [path.basename(name), bytes]));
    assert.ok(kStops.length >= 10, `found only ${kStops.length} stops in player/tour.cpp`);
    const pictures = [];
    for (const stop of kStops) {
      const bytes = byName.get(stop);
      assert.ok(bytes, `no picture ${stop}; the page was handed ${[...app.files.keys()].join(', ') || 'nothing'}`);
      t.file(stop, bytes);
      const img = decodePng(bytes);
      // The canvas is drawn at the device pixel ratio (1 here): the whole phone screen.
      assert.equal(`${img.width}x${img.height}`, '360x780', `${stop} has the wrong size`);
      assert.ok(spread(img) > 8, `${stop} is nearly one flat colour (spread ${spread(img).toFixed(1)})`);
      pictures.push(img);
    }
    for (let i = 1; i < pictures.length; ++i) {
      const d = difference(pictures[i - 1], pictures[i]);
      assert.ok(d > 1, `${kStops[i]} looks the same as ${kStops[i - 1]} (difference ${d.toFixed(2)})`);
    }
  },
};
