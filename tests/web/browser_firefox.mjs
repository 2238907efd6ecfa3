// Firefox, Debian's ESR, headless, driven by puppeteer-core over WebDriver BiDi, which Firefox
// speaks itself: no geckodriver, whose packages download it. The back end of browser.mjs.
//
// Firefox takes one BiDi session at a time, so a browser can't be shared between the suite's
// processes as Chromium's is: each process that opens Firefox starts its own.
import { existsSync } from 'node:fs';

import puppeteer from 'puppeteer-core';

import { drivenPage, outlived } from './browser_drivers.mjs';

export const firefoxPath = process.env.RETINUE_FIREFOX || '/usr/bin/firefox-esr';

export async function firefoxBackEnd() {
  if (!existsSync(firefoxPath)) throw new Error(`${firefoxPath} is missing: install firefox-esr`);
  // puppeteer gives it a fresh profile, set for automation: no updates, no telemetry, no first
  // run, none of its own connections. Started so, it takes 8.7 s of processor time to show the
  // page; 6.5 s with fewer processes and none of the add-ons and lists a page from the disk
  // never uses.
  // puppeteer starts it detached, as its process group's leader
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: outlived, headless: true, handleSIGINT: false,
    env: { ...process.env, RETINUE_OUTLIVED: firefoxPath },
    extraPrefsFirefox: {
      'dom.ipc.processPrelaunch.enabled': false, 'fission.autostart': false,
      'dom.ipc.processCount': 1, 'network.process.enabled': false, 'media.rdd-process.enabled': false,
      'extensions.enabledScopes': 0, 'extensions.autoDisableScopes': 15,
      'browser.safebrowsing.malware.enabled': false, 'browser.safebrowsing.phishing.enabled': false,
      'browser.search.update': false,
    },
  });
  return {
    close: () => browser.close(),
    async newPage({ width, height }) {
      const page = await browser.newPage();
      await page.setViewport({ width, height });
      // puppeteer-core sends Enter as WebDriver's U+E007, which is the keypad's Enter (its code
      // NumpadEnter), and Firefox follows; the main Enter is U+E006
      return drivenPage(page, { Enter: '\uE006' });
    },
  };
}
