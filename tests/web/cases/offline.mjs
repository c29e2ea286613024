// The service worker: after one visit the app starts with the server gone and the browser
// offline; a rebuilt site with one changed file is what the next visit shows, and the old
// build's cache goes.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { rebuildSite } from '../lib/rebuild.mjs';

// Waits until the site's worker is active with one build's cache filled (`name`'s, when given:
// the browser looks for a new worker after the page loaded); gives the cache name.
async function offlineReady(app, name = null) {
  return app.page.waitForFunction(async (want) => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg?.active || reg.installing || reg.waiting) return false;
    const names = (await caches.keys()).filter((n) => n.startsWith('pellora-'));
    if (names.length !== 1 || (want && names[0] !== want)) return false;
    const cache = await caches.open(names[0]);
    const have = (await cache.keys()).map((r) => new URL(r.url).pathname);
    return ['/pellora.js', '/pellora.wasm', '/pellora.data', '/index.html'].every((p) => have.includes(p))
      && names[0];
  }, { timeout: 60000, polling: 200 }, name).then((h) => h.jsonValue());
}

async function appStarted(app, since) {
  await app.waitForLog(/^host: first frame/, { since, timeout: 60000 });
  await app.waitFrames(30);
}

export default [
  {
    name: 'offline-start-from-service-worker',
    async run(t) {
      const server = await t.serve({ mounts: { '/': t.site } });
      const app = await t.open({ origin: server.origin });
      await appStarted(app, 0);
      const cacheName = await offlineReady(app);
      assert.equal(cacheName, `pellora-${readFileSync(path.join(t.site, 'build.txt'), 'utf8').trim()}`);

      await server.stop();
      await app.page.setOfflineMode(true);
      const fromWorker = [];
      app.page.on('response', (r) => fromWorker.push([new URL(r.url()).pathname, r.fromServiceWorker()]));
      const since = app.lines.length;
      await app.page.reload({ waitUntil: 'load' });
      await appStarted(app, since);
      const core = fromWorker.filter(([p]) => /\/pellora\.(js|wasm|data)$/.test(p));
      assert.equal(core.length, 3, `offline start fetched ${JSON.stringify(fromWorker)}`);
      assert.ok(core.every(([, sw]) => sw), `not all served by the worker: ${JSON.stringify(core)}`);
    },
  },
  {
    name: 'rebuilt-site-shows-on-next-visit',
    async run(t) {
      // Two builds of one site in one folder, the second with a changed stylesheet.
      const first = rebuildSite(t.site);
      const server = await t.serve({ mounts: { '/': first.site } });
      const app = await t.open({ origin: server.origin });
      await appStarted(app, 0);
      assert.equal(await offlineReady(app), `pellora-${first.build}`);
      const marker = `/* rebuilt ${Date.now()} */`;
      const second = rebuildSite(t.site, {
        into: first.site,
        edit: (web) => writeFileSync(path.join(web, 'pellora.css'),
          readFileSync(path.join(web, 'pellora.css'), 'utf8') + `\n${marker}\n`),
      });
      assert.notEqual(second.build, first.build, 'a changed file must make a new build name');

      // What the page itself loads on the next visit.
      const loaded = new Promise((resolve) => app.page.on('response', (r) => {
        if (new URL(r.url()).pathname === '/pellora.css') resolve(r.text());
      }));
      const since = app.lines.length;
      await app.page.reload({ waitUntil: 'load' });
      await appStarted(app, since);
      assert.ok((await loaded).includes(marker), 'the next visit got the old stylesheet');
      // The new worker takes over and the old build's cache is dropped.
      assert.equal(await offlineReady(app, `pellora-${second.build}`), `pellora-${second.build}`);
      const cached = await app.page.evaluate(async (name) => {
        const r = await (await caches.open(name)).match('pellora.css');
        return r ? r.text() : '';
      }, `pellora-${second.build}`);
      assert.ok(cached.includes(marker), 'the new cache holds the old stylesheet');
    },
  },
];
