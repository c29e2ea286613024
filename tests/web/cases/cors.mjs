// An ad configuration and feed on another host whose server sends no CORS headers: the browser
// keeps the answers from the page, the app logs the failed fetches and goes on with its
// built-in ad order, and no request leaves the site and that configured host.
import assert from 'node:assert/strict';
import path from 'node:path';
import { root } from '../lib/paths.mjs';
import { rebuildSite } from '../lib/rebuild.mjs';
import { kQuickAds } from '../lib/scenarios.mjs';

const kScenario = `wait 4.5
tap StartButton
wait 2.5
expect-active MainMenuPanel true
quit
`;

export default {
  name: 'config-blocked-by-cors',
  async run(t) {
    // The ad host answers every file, without Access-Control-Allow-Origin.
    const ads = await t.serve({ mounts: { '/': path.join(root, 'content', 'ads') } });
    const built = rebuildSite(t.site, { adHosts: [ads.origin] });
    const site = await t.serve({ mounts: { '/': built.site, '/__test__/': t.scenarioDir } });
    const app = await t.open({ origin: site.origin, query: {
      scenario: t.scenario('cors.scn', kScenario),
      set: [...kQuickAds, `adConfigHost=${ads.origin}`, `adFeedHost=${ads.origin}`],
    } });
    assert.equal(await app.waitForExit(), 0, `the app did not go on:\n  ${app.logTail()}`);
    for (const file of ['adManager.txt', 'quelvoAd.txt']) {
      assert.ok(ads.requests.some((r) => r.path === `/${file}`), `${file} was never asked for`);
      assert.ok(app.hasLog(new RegExp(`^net: GET ${ads.origin.replace(/[.]/g, '\\.')}/${file.replace('.', '\\.')} failed`)),
        `no line about the blocked ${file}:\n  ${app.logTail()}`);
    }
  },
};
