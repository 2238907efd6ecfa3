// Chromium, Debian's, headless, driven by playwright-core over its DevTools protocol: the back end
// of browser.mjs, and the browser the suite's tests share (browser_server.mjs).
import { existsSync, readFileSync } from 'node:fs';

import { chromium } from 'playwright-core';

import { drivenPage } from './browser_drivers.mjs';

export const chromiumPath = process.env.RETINUE_CHROMIUM || '/usr/bin/chromium';

// Flags for a closed network: without the background ones, Chromium's own connections are
// refused many at a time. Playwright gives every launch a fresh, empty --user-data-dir.
export const flags = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// The browser to open pages in: the one the suite's tests share, when RETINUE_BROWSER names the
// file that holds its address (browser_server.mjs), or else one of this process's own. Either
// way, its close() ends all this process opened in it.
export async function openChromium() {
  if (!existsSync(chromiumPath)) throw new Error(`${chromiumPath} is missing: install chromium`);
  const shared = process.env.RETINUE_BROWSER;
  if (shared && existsSync(shared)) return chromium.connect(readFileSync(shared, 'utf8').trim());
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: flags });
}

export async function chromiumBackEnd() {
  const browser = await openChromium();
  return {
    close: () => browser.close(),
    newPage: async ({ width, height }) => drivenPage(await browser.newPage({ viewport: { width, height } })),
  };
}
