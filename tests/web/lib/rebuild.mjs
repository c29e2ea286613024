// Builds the site again from the wasm build beside it (build/web/app next to build/web/site)
// with the site's own assembly step, into a folder of the test's: a changed page source, or a
// configured ad host, makes a new build with its own service-worker cache name.
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { root } from './paths.mjs';

// { site, build } of a fresh site; edit(webDir) may change the page's sources first.
export function rebuildSite(siteDir, { edit = null, adHosts = [], into = null } = {}) {
  const buildDir = path.resolve(siteDir, '..', 'app');
  const maker = path.join(root, 'web', 'make_site.py');
  if (!existsSync(maker) || !existsSync(path.join(buildDir, 'player'))) {
    throw new Error(`cannot rebuild the site: needs ${maker} and the wasm build ${buildDir}`);
  }
  const work = mkdtempSync(path.join(os.tmpdir(), 'pellora-site-'));
  const web = path.join(work, 'web');
  cpSync(path.join(root, 'web'), web, { recursive: true });
  if (edit) edit(web);
  const out = into || path.join(work, 'site');
  execFileSync('python3', [maker, '--build', buildDir, '--web', web, '--out', out,
    ...adHosts.flatMap((h) => ['--ad-host', h])], { stdio: ['ignore', 'ignore', 'inherit'] });
  return { site: out, build: readFileSync(path.join(out, 'build.txt'), 'utf8').trim(), work };
}

export function copySite(siteDir) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'pellora-site-'));
  cpSync(siteDir, path.join(dir, 'site'), { recursive: true });
  return path.join(dir, 'site');
}
