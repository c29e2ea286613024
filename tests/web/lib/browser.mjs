// Debian's Chromium driven by puppeteer-core: a fake camera, autoplay, WebGL 2 on SwiftShader,
// nothing fetched by the browser for itself. One browser serves many pages; every page gets its
// own context (its own storage) unless a case shares one on purpose.
import { findBrowser, requirePackage } from './paths.mjs';

export const kWidth = 360;
export const kHeight = 780;

export async function launchBrowser({ extraArgs = [] } = {}) {
  const puppeteer = requirePackage('puppeteer-core');
  const executablePath = findBrowser();
  const args = [
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
    '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader',
    // Pages left in the background must still draw frames for the tests that count them.
    '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
    '--disable-backgrounding-occluded-windows',
    // No name resolves but the tests' own servers: whatever a page tries, nothing leaves here.
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    ...extraArgs,
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath,
    headless: executablePath.endsWith('headless-shell') ? 'shell' : true,
    args,
    defaultViewport: null,
    protocolTimeout: 120000,
  });
  return browser;
}

// A phone-sized view: 360 x 780 CSS pixels at `dpr`, with touch.
export function phoneViewport(dpr = 1) {
  return { width: kWidth, height: kHeight, deviceScaleFactor: dpr, isMobile: true, hasTouch: true };
}
