// The page in Debian's headless Chromium, driven by playwright-core: what every browser test,
// the benchmark and the screenshot share.
import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { chromium } from 'playwright-core';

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
async function openBrowser() {
  const shared = process.env.RETINUE_BROWSER;
  if (shared && existsSync(shared)) return chromium.connect(readFileSync(shared, 'utf8').trim());
  return chromium.launch({ executablePath: chromiumPath, headless: true, args: flags });
}

// The bytes of a download, read through the browser's connection, which a shared browser's
// downloads need: they are kept where that browser runs.
export async function downloadedBytes(download) {
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  return Buffer.concat(chunks);
}

// Opens dist/web/index.html from file://, with `hash` after it (a shared link's), and waits until
// the page has loaded the module and its faces and is playing, or has opened the link (unless
// `ready` is false). Returns {browser, page, errors}: errors collects what the page threw or
// wrote to its console as an error.
export async function openPage(distDir, { width = 1600, height = 900, hash = '', ready = true } = {}) {
  const index = resolve(distDir, 'index.html');
  if (!existsSync(index)) throw new Error(`${index} is missing: build the web preset first`);
  if (!existsSync(chromiumPath)) throw new Error(`${chromiumPath} is missing: install chromium`);
  const browser = await openBrowser();
  try {
    const page = await browser.newPage({ viewport: { width, height } });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(pathToFileURL(index).href + hash);
    if (ready) await page.evaluate(() => window.retinue.ready);
    return { browser, page, errors };
  } catch (e) {
    await browser.close();
    throw e;
  }
}
