// Child safety: every request the page made while starting is listed, each to the site itself,
// and the page's Content-Security-Policy stops anything else (a fetch, a picture, a script)
// before it leaves.
import assert from 'node:assert/strict';
import { outsideRequests } from '../lib/site.mjs';

const kProbe = 'http://127.0.0.2:9';  // an outside host no test serves

export default {
  name: 'requests-stay-on-site',
  async run(t) {
    const app = await t.open({ orientation: { alpha: 0, beta: 90, gamma: 0 } });
    await app.waitForLog(/^host: first frame/);
    await app.waitFrames(60);
    const listed = app.requests.map((r) => `${r.url}${r.failure ? ` (${r.failure})` : ''}`);
    t.file('requests.txt', listed.join('\n') + '\n');
    const paths = app.requests.map((r) => new URL(r.url).pathname);
    for (const p of ['/index.html', '/pellora-shell.js', '/pellora.js', '/pellora.wasm', '/pellora.data']) {
      assert.ok(paths.includes(p), `the listing misses ${p}: ${listed.join(' ')}`);
    }
    assert.deepEqual(outsideRequests(app.requests, app.allowed), []);

    // What the policy does with an outside fetch, picture and script.
    const blocked = await app.page.evaluate((probe) => {
      const seen = [];
      addEventListener('securitypolicyviolation', (e) => seen.push(e.violatedDirective));
      fetch(`${probe}/feed.txt`).catch(() => {});
      const img = new Image();
      img.src = `${probe}/picture.png`;
      const s = document.createElement('script');
      s.src = `${probe}/code.js`;
      document.body.appendChild(s);
      // Violations are reported within a few frames; 600 frames bound a policy that lets them by.
      let frames = 0;
      return new Promise((resolve) => {
        const check = () => (seen.length >= 3 || ++frames > 600 ? resolve(seen.sort()) : requestAnimationFrame(check));
        check();
      });
    }, kProbe);
    // Each was stopped by the policy before it left (the browser reports every one it stops).
    assert.deepEqual(blocked.map((d) => d.split(' ')[0]), ['connect-src', 'img-src', 'script-src-elem']);
    app.requests = app.requests.filter((r) => !r.url.startsWith(kProbe));
  },
};
