// Points earned are in the preference store on IndexedDB: after a reload of the page the app
// reads them back.
import assert from 'node:assert/strict';
import { earnBonus, kQuickAds } from '../lib/scenarios.mjs';

const kAfterReload = `wait 4.5
tap StartButton
wait 2.5
expect-pref toplamPuan 250
expect-text CoinText "250"
quit
`;

export default {
  name: 'points-survive-reload',
  async run(t) {
    const app = await t.open({ query: { scenario: t.scenario('earn.scn', earnBonus), set: kQuickAds } });
    assert.equal(await app.waitForExit(), 0, `earning the bonus failed:\n  ${app.logTail()}`);
    // The same tab, reloaded into the second scenario: what was stored must be read back.
    const from = app.lines.length;
    await app.page.goto(new URL(`index.html?scenario=${t.scenario('after.scn', kAfterReload)}&set=${kQuickAds[0]}`,
      t.origin + '/').href);
    await app.waitForLog(/^scenario: finished with status \d+/, { since: from, timeout: 120000 });
    const status = app.lines.slice(from).map((l) => /^scenario: finished with status (\d+)/.exec(l)).find(Boolean)[1];
    assert.equal(Number(status), 0, `after the reload the points were not there:\n  ${app.logTail()}`);
  },
};
