// The README's picture of the page: the tour replayed up to a moment, then a screenshot.
//   node screenshot.mjs DIST_DIR SCENARIO MS PNG
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';

import { openPage } from './browser.mjs';

const [distDir, scenario, ms, png] = process.argv.slice(2);
if (!png) {
  console.error('usage: screenshot.mjs DIST_DIR SCENARIO MS PNG');
  process.exit(2);
}
const { browser, page, errors } = await openPage(distDir, { width: 1400, height: 860 });
try {
  const error = await page.evaluate(([t, name, until]) => window.retinue.replayUntil(t, name, until),
                                    [readFileSync(scenario, 'utf8'), basename(scenario), Number(ms)]);
  if (error) throw new Error(error);
  // two animation frames: the page draws what the last one ran
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  if (errors.length) throw new Error(`the page failed: ${errors[0]}`);
  await page.screenshot({ path: png });
} catch (e) {
  console.error(String(e.message || e).split('\n')[0]);
  process.exitCode = 2;
} finally {
  await browser.close();
}
