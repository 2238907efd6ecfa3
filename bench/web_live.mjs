// Live play in the page, in headless Chromium, in real time, as a player plays it: the weapons
// menu opened by keys and walked up and down, a key every two seconds, for a minute (or the
// seconds given). Meanwhile the page's own loop is watched: the time between animation frames
// and the page's work in each, with the frame's calls listed beside the screen a few times a
// second. Then the session is shared: the length of the link it makes, and of its scenario.
//
//   node bench/web_live.mjs [DIST_DIR] [SECONDS]      (build the web preset first)
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { openPage } from '../tests/web/browser.mjs';
import { percentile } from './figures.mjs';

const root = resolve(fileURLToPath(import.meta.url), '../..');
const distDir = process.argv[2] || resolve(root, 'dist/web');
const seconds = Number(process.argv[3] || 60);

const ms = (v) => `${v.toFixed(1)} ms`;

const { browser, page, errors } = await openPage(distDir);
try {
  await page.locator('#screen').click();
  const tap = async (key, thenMs) => {
    await page.keyboard.down(key);
    await page.waitForTimeout(100);
    await page.keyboard.up(key);
    await page.waitForTimeout(thenMs);
  };
  await tap('End', 700);
  await tap('ArrowDown', 500);  // WEAPONS
  await tap('Enter', 500);
  const title = await page.evaluate(() => window.retinue.screen().draws.find((d) => d[0] === 1)[10]);
  if (!title.startsWith('BODYGUARD WEAPONS')) throw new Error(`not the weapons menu: '${title}'`);

  const watched = page.evaluate((ms) => window.retinue.watchFrames(ms), seconds * 1000);
  for (let t = 0; t + 2 < seconds; t += 2) await tap(t % 8 < 4 ? 'ArrowDown' : 'ArrowUp', 1900);
  const { intervals, work } = await watched;
  const listed = await page.evaluate(() => window.retinue.calls().lines.length);

  const frames = await page.evaluate(() => window.retinue.frame() + 1);
  const scenario = await page.evaluate(() => window.retinue.scenario());
  const link = await page.evaluate(() => window.retinue.link());
  const minutes = (await page.evaluate(() => window.retinue.calls().ms)) / 60000;
  console.log(`page loop, live, weapons menu open, ${listed} lines of calls listed: ` +
              `${intervals.length} animation frames in ${seconds} s, interval median ` +
              `${ms(percentile(intervals, 0.5))}, 99th percentile ${ms(percentile(intervals, 0.99))}, ` +
              `longest ${ms(Math.max(...intervals))}; work median ${ms(percentile(work, 0.5))}, ` +
              `99th percentile ${ms(percentile(work, 0.99))}, longest ${ms(Math.max(...work))}`);
  console.log(`shared after ${minutes.toFixed(2)} minutes, ${frames} frames: scenario ` +
              `${(scenario.length / 1000).toFixed(1)} KB, link ${(link.length / 1000).toFixed(1)} KB, ` +
              `${(link.length / 1000 / minutes).toFixed(2)} KB a minute`);
  if (errors.length) throw new Error(`the page failed: ${errors[0]}`);
} finally {
  await browser.close();
}
