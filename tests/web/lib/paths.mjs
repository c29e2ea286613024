// Where things are: the source root, the installed npm packages and the browser.
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const testsDir = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
export const root = path.resolve(testsDir, '..', '..');
export const nodeDir = process.env.PELLORA_WEB_NODE || path.join(root, 'build', 'web', 'node');

// The npm packages of tests/web/package.json, installed into build/web/node on first use.
export function requirePackage(name) {
  if (!existsSync(path.join(nodeDir, '.installed'))) {
    execFileSync(path.join(testsDir, 'install.sh'), { stdio: 'inherit' });
  }
  return createRequire(path.join(nodeDir, 'package.json'))(name);
}

export function packagePath(name, file) {
  requirePackage('puppeteer-core');  // makes sure the packages are there
  return path.join(nodeDir, 'node_modules', name, file);
}

// Debian's Chromium: PELLORA_CHROMIUM when set, else the headless shell, else the full browser.
export function findBrowser() {
  const candidates = [process.env.PELLORA_CHROMIUM, '/usr/lib/chromium/chromium-headless-shell',
    '/usr/lib/chromium/chromium'].filter(Boolean);
  const found = candidates.find((p) => existsSync(p));
  if (!found) {
    throw new Error(`no Chromium found (tried ${candidates.join(', ')}); ` +
      'apt-get install chromium-headless-shell, or set PELLORA_CHROMIUM');
  }
  return found;
}
