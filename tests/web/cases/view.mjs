// The play screen in the browser: the orientation sensor turning the view, the fake camera's
// picture behind the 3D view, and a finger on the joystick moving the placement plane with the
// creature.
import assert from 'node:assert/strict';
import { pick, difference } from '../lib/png.mjs';
import { kQuickAds, idle, mark, markLine, toPlayScreen } from '../lib/scenarios.mjs';
import { euler, mul, pitchHeading, rotate } from '../lib/view_maths.mjs';

// A phone held upright facing the horizon, and the same phone tilted 30 degrees down.
const kLevel = { alpha: 0, beta: 90, gamma: 0 };
const kTilted = { alpha: 0, beta: 60, gamma: 0 };
const kMountParent = euler(90, 100, 0);  // the scene's camParent

// The camera's local rotation as the app holds it: asked for through the view probe, whose
// mismatch line tells what it has.
const kRotationCheck = 'call @ViewProbe ViewProbe.Check "rotation Main Camera 0 0 0 1"\n';
function cameraRotation(app) {
  const line = app.lines.find((l) => l.startsWith('probe: ') && l.includes('rotation Main Camera'));
  assert.ok(line, `no probe line about the camera:\n  ${app.logTail()}`);
  if (line.startsWith('probe: ok')) return { x: 0, y: 0, z: 0, w: 1 };
  const m = /have (\S+) (\S+) (\S+) ([^,\s]+)/.exec(line);
  assert.ok(m, `unexpected probe line: ${line}`);
  const [x, y, z, w] = m.slice(1).map(Number);
  return { x, y, z, w };
}

function cameraGaze(app) {
  return pitchHeading(rotate(mul(kMountParent, cameraRotation(app)), { x: 0, y: 0, z: 1 }));
}

// Pixels of the translucent yellow placement plane, in the 3D part of the screen (between the
// top buttons and the bottom controls, away from the coin counter).
const isOrange = (r, g, b) => r > 200 && g > 70 && g < 170 && b < 80;
const kViewBox = { x0: 0.1, y0: 0.27, x1: 0.9, y1: 0.68 };
// Above the floor on a level phone: the backdrop alone (the room's window, or the camera).
const kBackdropBox = { x0: 0.05, y0: 0.3, x1: 0.95, y1: 0.6 };
// The joystick's knob: light blue, in the lower left.
const isKnob = (r, g, b) => b > 215 && r < 120 && g > 140 && g < 200;
const kKnobBox = { x0: 0, y0: 0.7, x1: 0.42, y1: 0.85 };

// The room instead of a camera: a still background, so that pictures differ only by the 3D view.
const denyCamera = (page) => page.evaluateOnNewDocument(() => {
  navigator.mediaDevices.getUserMedia = () =>
    Promise.reject(new DOMException('Permission denied', 'NotAllowedError'));
});

// The fish dropped and left standing: it does not roam, so only the joystick moves it (with the
// plane it stands on), the same at any frame rate.
const kDropOnly = 'tap BirakButton\nwait 2\n';

async function playScreen(t, name, orientation, { camera, tail = '' }) {
  const scenario = t.scenario(`${name}.scn`, toPlayScreen + kRotationCheck + mark('GamePanel') + tail + idle);
  const app = await t.open({ orientation, query: { scenario, set: kQuickAds }, beforeLoad: camera ? null : denyCamera });
  await app.waitForLog(markLine('GamePanel'));
  return app;
}

export default {
  name: 'play-screen-view',
  async run(t) {
    // Three phones on the play screen with the first fish placed: level and tilted in front of
    // the drawn room (camera denied, a still background), and level with the fake camera.
    const [level, tilted, live] = await Promise.all([
      playScreen(t, 'level', kLevel, { camera: false }),
      playScreen(t, 'tilted', kTilted, { camera: false, tail: kDropOnly + mark('Joystick') }),
      playScreen(t, 'live', kLevel, { camera: true }),
    ]);
    const levelShot = await level.screenshot();
    const tiltedShot = await tilted.screenshot();
    t.file('level.png', await level.page.screenshot());
    t.file('tilted.png', await tilted.page.screenshot());

    // Orientation. What the desktop's gyroscope gives for these attitudes: the gaze level, then
    // 30 degrees down, the heading unchanged.
    const a = cameraGaze(level), b = cameraGaze(tilted);
    assert.ok(Math.abs(a.pitch) < 1.5, `level phone: the view pitches ${a.pitch.toFixed(2)} degrees`);
    assert.ok(Math.abs(b.pitch + 30) < 1.5, `tilted phone: the view pitches ${b.pitch.toFixed(2)}, not -30`);
    assert.ok(Math.abs(((a.heading - b.heading + 540) % 360) - 180) < 1.5,
      `tilting changed the heading from ${a.heading.toFixed(1)} to ${b.heading.toFixed(1)}`);
    // The pictures differ where the 3D view is drawn (the drawn room behind stays still; the
    // tilted phone has dropped its creature, so the plane itself is no longer shown there).
    assert.ok(difference(levelShot, tiltedShot, kViewBox) > 2, 'level and tilted pictures are the same');

    // The camera's picture behind the view: it moves from frame to frame, the room does not.
    // Compared above the floor, where no creature or jewel is drawn on a level phone. Chromium's
    // fake camera turns a wedge, so shots a whole turn apart would match: the largest change over
    // two spans of frames counts.
    const liveShots = [await live.screenshot()], roomShots = [await level.screenshot()];
    for (const n of [10, 25]) {
      await Promise.all([live.waitFrames(n), level.waitFrames(n)]);
      liveShots.push(await live.screenshot());
      roomShots.push(await level.screenshot());
    }
    t.file('camera.png', await live.page.screenshot());
    const change = (shots) => Math.max(...shots.slice(1).map((s) => difference(shots[0], s, kBackdropBox)));
    const liveChange = change(liveShots), roomChange = change(roomShots);
    assert.ok(liveChange > 0.5, `the camera picture does not move (change ${liveChange.toFixed(2)})`);
    assert.ok(liveChange > 4 * roomChange + 0.2,
      `camera ${liveChange.toFixed(2)} against room ${roomChange.toFixed(2)}: no live picture behind the view`);
    assert.ok(difference(liveShots[0], levelShot) > 5, 'the camera picture looks like the drawn room');
    assert.ok(live.hasLog(/^camera: the back camera plays/), `no log line about the camera:\n  ${live.logTail()}`);
    assert.ok(level.hasLog(/^camera: the camera was denied/), `no log line about the denied camera:\n  ${level.logTail()}`);

    // The joystick, on the tilted phone once the fish is dropped.
    await tilted.waitForLog(markLine('Joystick'));
    const before = await tilted.screenshot();
    t.file('joystick-before.png', await tilted.page.screenshot());
    const knob = pick(before, isKnob, kKnobBox);
    assert.ok(knob.count > 100, `no joystick knob on screen (${knob.count} pixels)`);
    // A finger on the knob, dragged to the right and held there for some frames.
    const x = knob.x * tilted.size.width, y = knob.y * tilted.size.height;
    await tilted.touch('touchStart', x, y, 3);
    for (let k = 1; k <= 4; ++k) {
      await tilted.touch('touchMove', x + 10 * k, y, 3);
      await tilted.waitFrames(1);
    }
    // Two seconds of game time, however many frames the machine makes of them.
    await tilted.waitGameSeconds(2);
    const held = await tilted.screenshot();
    t.file('joystick-held.png', await tilted.page.screenshot());
    await tilted.touch('touchEnd', x + 40, y, 3);
    const knobHeld = pick(held, isKnob, kKnobBox);
    assert.ok(knobHeld.x > knob.x + 0.03,
      `the knob did not follow the finger: ${knob.x.toFixed(3)} -> ${knobHeld.x.toFixed(3)}`);
    // The dropped fish (its orange) goes with the plane it stands on: across the floor, which
    // this turned and tilted view shows as down and to the left.
    const fish0 = pick(before, isOrange, kViewBox), fish1 = pick(held, isOrange, kViewBox);
    assert.ok(fish0.count > 50, `no fish on screen before the drag (${fish0.count} pixels)`);
    assert.ok(fish1.count > 50, `no fish on screen after the drag (${fish1.count} pixels)`);
    const moved = Math.hypot(fish1.x - fish0.x, fish1.y - fish0.y);
    assert.ok(moved > 0.1, `the fish stayed: ${fish0.count} px at (${fish0.x.toFixed(3)}, ` +
      `${fish0.y.toFixed(3)}), then ${fish1.count} px at (${fish1.x.toFixed(3)}, ${fish1.y.toFixed(3)})`);
  },
};
