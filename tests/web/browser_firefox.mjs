// Firefox, Debian's ESR, headless, driven by puppeteer-core over WebDriver BiDi, which Firefox
// speaks itself: no geckodriver, whose packages download it. The back end of browser.mjs.
//
// Firefox takes one BiDi session at a time, so a browser can't be shared between the suite's
// processes as Chromium's is: each process that opens Firefox starts its own.
import { existsSync } from 'node:fs';

import puppeteer from 'puppeteer-core';

import { drivenPage, outlive } from './browser_drivers.mjs';

export const firefoxPath = process.env.RETINUE_FIREFOX || '/usr/bin/firefox-esr';

export async function firefoxBackEnd() {
  if (!existsSync(firefoxPath)) throw new Error(`${firefoxPath} is missing: install firefox-esr`);
  // puppeteer gives it a fresh profile, set for automation: no updates, no telemetry, no first
  // run, none of its own connections
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxPath, headless: true, handleSIGINT: false,
  });
  outlive(browser.process().pid);
  return {
    close: () => browser.close(),
    async newPage({ width, height }) {
      const page = await browser.newPage();
      await page.setViewport({ width, height });
      return drivenPage(page);
    },
  };
}
