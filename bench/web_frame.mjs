// The page's frames in headless Chromium, with the 12-line weapons menu held open:
//   - a frame of the host with the plug-in (trace on, as the page always records it), 1,000 of
//     them timed one by one with performance.now(), run back to back by the benchmark; and since
//     a page's performance.now() ticks in tenths of a millisecond, the same frames timed ten at
//     a time, 100 times;
//   - the page's own loop in real time for five seconds: the time between animation frames
//     (the display's rate is kept when they stay at its interval) and the page's work in each.
//
//   node bench/web_frame.mjs [DIST_DIR]      (build the web preset first)
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { openPage } from '../tests/web/browser.mjs';
import { median, percentile } from './figures.mjs';

const root = resolve(fileURLToPath(import.meta.url), '../..');
const distDir = process.argv[2] || resolve(root, 'dist/web');

const ms = (v) => `${v.toFixed(3)} ms`;

const { browser, page } = await openPage(distDir);
try {
  // open the weapons menu by its keys, a frame every 16 ms of virtual time
  const title = await page.evaluate(async () => {
    const r = window.retinue;
    await r.liveDriven();
    const tap = async (vk, after) => {
      await r.key(vk, true);
      await r.frames(3, 16);
      await r.key(vk, false);
      await r.frames(after, 16);
    };
    await tap('END', 20);
    await tap('NUMPAD2', 25);  // WEAPONS
    await tap('NUMPAD5', 40);
    const title = r.screen().draws.find((d) => d[0] === 1);
    return title ? title[10] : '';
  });
  if (!title.startsWith('BODYGUARD WEAPONS')) throw new Error(`the weapons menu did not open: '${title}'`);

  const { took, tens } = await page.evaluate(async () => {
    const r = window.retinue;
    await r.frames(200, 16);  // warm up
    const took = await r.frames(1000, 16);
    const tens = [];
    for (let n = 0; n < 100; ++n) {
      const start = performance.now();
      await r.frames(10, 16);
      tens.push((performance.now() - start) / 10);
    }
    return { took, tens };
  });
  console.log(`host frame, weapons menu open, trace on: 1000 frames one by one: median ${ms(median(took))}, ` +
              `90th percentile ${ms(percentile(took, 0.9))}, mean ${ms(took.reduce((a, b) => a + b) / took.length)}; ` +
              `ten at a time: median ${ms(median(tens))} a frame`);

  // the page's own loop, live, in real time: the menu stays open, since no key is down
  await page.evaluate(() => window.retinue.drive(false));
  const { intervals, work } = await page.evaluate(() => window.retinue.watchFrames(5000));
  const frames = intervals.length;
  console.log(`page loop over 5 s: ${frames} animation frames, interval median ${ms(median(intervals))}, ` +
              `99th percentile ${ms(percentile(intervals, 0.99))}; work in a frame median ${ms(median(work))}, ` +
              `99th percentile ${ms(percentile(work, 0.99))}`);
  const shown = await page.evaluate(() => window.retinue.screen().draws.find((d) => d[0] === 1)[10]);
  if (!shown.startsWith('BODYGUARD WEAPONS')) throw new Error(`the weapons menu closed: '${shown}'`);
} finally {
  await browser.close();
}
