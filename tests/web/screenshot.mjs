// The README's pictures of the page: a scenario shared as a link, opened paused on a frame; FIND,
// if given, typed into the find box and found back from there, with Shift+Enter; and the first
// line of the calls shown that matches PICK, if given (empty for none), clicked: unfolded, and
// outlined on the screen.
//   node screenshot.mjs DIST_DIR SCENARIO FRAME PNG [PICK] [FIND]
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { deflateRawSync } from 'node:zlib';

import { openPage } from './browser.mjs';

const [distDir, scenario, frame, png, pick, find] = process.argv.slice(2);
if (!png) {
  console.error('usage: screenshot.mjs DIST_DIR SCENARIO FRAME PNG [PICK] [FIND]');
  process.exit(2);
}
const keys = deflateRawSync(readFileSync(scenario)).toString('base64url');
const hash = `#v=1&frame=${frame}&name=${basename(scenario)}&keys=${keys}`;
const { browser, page, errors } = await openPage(distDir, { width: 1400, height: 860, hash });
try {
  if (await page.evaluate(() => window.retinue.frame()) !== Number(frame))
    throw new Error(`the link did not open on frame ${frame}`);
  if (find) {
    await page.keyboard.press('/');
    await page.keyboard.type(find);
    await page.keyboard.press('Shift+Enter');
    await page.waitForFunction((f) => {
      const shown = window.retinue.frame();
      return shown !== f && window.retinue.calls().frame === shown;
    }, Number(frame));
  }
  if (pick) {
    const line = page.locator('#calls > li', { hasText: new RegExp(pick) }).first();
    await line.click();
    await page.mouse.move(0, 0);
    // the list scrolled to the line, the page to its top
    await line.evaluate((e) => { e.scrollIntoView({ block: 'center' }); window.scrollTo(0, 0); });
  }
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
