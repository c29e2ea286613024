// A scenario file named by the page's query runs in the page with the desktop's scenario
// runner: its status is the player's exit status, for a run that passes, one whose expectation
// fails and one that does not parse.
import assert from 'node:assert/strict';
import { kQuickAds } from '../lib/scenarios.mjs';

const kCases = [
  {
    file: 'passes.scn', status: 0,
    text: 'wait 4.5\ntap StartButton\nwait 2.5\nexpect-active MainMenuPanel true\nexpect-text CoinText "0"\nquit\n',
  },
  {
    file: 'expectation-fails.scn', status: 1,
    text: 'wait 4.5\ntap StartButton\nwait 2.5\nexpect-active MainMenuPanel false\nquit\n',
  },
  { file: 'does-not-parse.scn', status: 2, text: 'frames 2\nwobble StartButton\n', log: /:2: unknown command "wobble"/ },
];

export default {
  name: 'scenario-in-page',
  async run(t) {
    const apps = [];
    for (const c of kCases) {
      apps.push(await t.open({ query: { scenario: t.scenario(c.file, c.text), set: kQuickAds } }));
    }
    for (const [i, c] of kCases.entries()) {
      const status = await apps[i].waitForExit();
      assert.equal(status, c.status, `${c.file}: status ${status}, not ${c.status}:\n  ${apps[i].logTail()}`);
      if (c.log) assert.ok(apps[i].hasLog(c.log), `${c.file}: no line naming the file and line:\n  ${apps[i].logTail()}`);
    }
  },
};
