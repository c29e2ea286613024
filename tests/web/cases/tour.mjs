// The built-in tour in the browser: it runs to the end and hands every stop's picture to the
// page, each a real picture of the screen at that stop (saved under the case's output folder
// for a look beside the desktop tour's).
import assert from 'node:assert/strict';
import path from 'node:path';
import { decodePng, difference, spread } from '../lib/png.mjs';

const kStops = ['01-loading-canvas.png', '02-first-opening.png', '03-animal-grid.png',
  '04-unlock-panel.png', '05-fish-grid.png', '06-creature-placed.png',
  '07-roaming-with-jewels.png', '08-jewel-burst.png', '09-photo.png',
  '10-in-house-interstitial.png', '11-garage.png'];

export default {
  name: 'tour',
  async run(t) {
    const app = await t.open({ orientation: { alpha: 0, beta: 90, gamma: 0 }, query: { tour: 1 } });
    const status = await app.waitForExit({ timeout: 180000 });
    assert.equal(status, 0, `the tour ended with status ${status}:\n  ${app.logTail()}`);
    const byName = new Map([...app.files].map(([name, bytes]) => [path.basename(name), bytes]));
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
