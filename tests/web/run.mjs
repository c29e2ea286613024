// The browser tests: serves the built site on 127.0.0.1, drives Debian's Chromium through
// puppeteer-core and runs every case of cases/ against the real app.
//   node tests/web/run.mjs --site build/web/site [--only NAME,...] [--out DIR] [--jobs N]
// Cases run N at a time (2 by default; each in browser contexts of its own): the app's
// scenarios wait in real seconds, so cases side by side finish sooner.
// Exit status 0 when every case passed. Pictures and logs of every case go to --out
// (build/web/test-output by default).
import { mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { AppPage } from './lib/app.mjs';
import { launchBrowser } from './lib/browser.mjs';
import { root, testsDir } from './lib/paths.mjs';
import { StaticServer } from './lib/server.mjs';
import { allowedOrigins, kSiteHeaders, outsideRequests } from './lib/site.mjs';

function parseArgs(argv) {
  const args = { site: path.join(root, 'build/web/site'), only: null,
    out: path.join(root, 'build/web/test-output'), jobs: 2 };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--site') args.site = path.resolve(argv[++i]);
    else if (a === '--only') args.only = argv[++i].split(',');
    else if (a === '--out') args.out = path.resolve(argv[++i]);
    else if (a === '--jobs') args.jobs = Math.max(1, Number(argv[++i]) || 1);
    else throw new Error(`unknown argument ${a}; usage: run.mjs --site DIR [--only NAME,...] [--out DIR]`);
  }
  return args;
}

// Everything a case gets: the browser, the served site, and pages it opens through open(),
// which the runner checks (requests, page errors) and closes after the case.
class CaseContext {
  constructor({ browser, server, site, out, scenarioDir }) {
    Object.assign(this, { browser, server, site, out, scenarioDir });
    this.pages = [];
    this.servers = [];
  }

  get origin() { return this.server.origin; }

  // A scenario file served under the site as __test__/NAME; returns its URL relative to it.
  scenario(name, text) {
    writeFileSync(path.join(this.scenarioDir, name), text);
    return `__test__/${name}`;
  }

  async open(opts = {}) {
    const origin = opts.origin || this.origin;
    const app = await AppPage.open(this.browser, origin, opts);
    app.allowed = allowedOrigins(origin, opts.query);
    this.pages.push(app);
    return app;
  }

  // Another server (another site folder, or an outside host) that ends with the case.
  async serve(options) {
    const s = await new StaticServer(options).start();
    this.servers.push(s);
    return s;
  }

  file(name, bytes) {
    mkdirSync(this.out, { recursive: true });
    writeFileSync(path.join(this.out, name), bytes);
    return path.join(this.out, name);
  }

  // After the case: no page left the allowed origins and none threw.
  check() {
    const problems = [];
    for (const app of this.pages) {
      const outside = outsideRequests(app.requests, app.allowed);
      if (outside.length) problems.push(`requests outside ${[...app.allowed].join(' ')}: ` +
        outside.map((r) => r.url).join(' '));
      if (app.errors.length) problems.push(`page errors: ${app.errors.join(' | ')}`);
    }
    return problems;
  }

  async close() {
    for (const app of this.pages) {
      writeFileSync(path.join(this.out, `log-${this.pages.indexOf(app)}.txt`), app.lines.join('\n') + '\n');
      await app.close();
    }
    for (const s of this.servers) await s.stop();
  }
}

async function loadCases(only) {
  const dir = path.join(testsDir, 'cases');
  const cases = [];
  for (const f of readdirSync(dir).filter((n) => n.endsWith('.mjs')).sort()) {
    const mod = await import(pathToFileURL(path.join(dir, f)).href);
    for (const c of [].concat(mod.default)) cases.push(c);
  }
  const picked = only ? cases.filter((c) => only.includes(c.name)) : cases;
  if (only && picked.length !== only.length) {
    throw new Error(`no case named ${only.filter((n) => !cases.some((c) => c.name === n)).join(', ')}; ` +
      `cases: ${cases.map((c) => c.name).join(', ')}`);
  }
  return picked;
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const cases = await loadCases(args.only);
  rmSync(args.out, { recursive: true, force: true });
  mkdirSync(args.out, { recursive: true });
  const scenarioDir = mkdtempSync(path.join(os.tmpdir(), 'pellora-web-scn-'));
  const server = await new StaticServer({
    mounts: { '/': args.site, '/__test__/': scenarioDir }, headers: kSiteHeaders,
  }).start();
  const browser = await launchBrowser();
  let passed = 0, failed = 0;
  const runCase = async (c) => {
    const out = path.join(args.out, c.name);
    mkdirSync(out, { recursive: true });
    const t = new CaseContext({ browser, server, site: args.site, out, scenarioDir });
    const started = Date.now();
    let error = null;
    try {
      await c.run(t);
      const problems = t.check();
      if (problems.length) error = new Error(problems.join('\n'));
    } catch (e) {
      error = e;
    } finally {
      await t.close().catch((e) => { error ??= e; });
    }
    const took = ((Date.now() - started) / 1000).toFixed(1);
    if (error) {
      ++failed;
      console.log(`FAILED ${c.name} (${took} s): ${error.stack || error}`);
    } else {
      ++passed;
      console.log(`ok ${c.name} (${took} s)`);
    }
  };
  try {
    const queue = [...cases];
    await Promise.all(Array.from({ length: args.jobs }, async () => {
      while (queue.length) await runCase(queue.shift());
    }));
  } finally {
    await browser.close().catch(() => {});
    await server.stop();
    rmSync(scenarioDir, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exitCode = 2;
});
