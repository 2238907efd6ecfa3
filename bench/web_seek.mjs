// Seeking in the page, in headless Chromium, as a user does it: a ten-minute session with the
// weapons menu open (37,500 frames of 16 ms) is loaded as a .keys file and replayed as fast as it
// runs; then the timeline's seek goes from the first frame to the last, the worst case: the
// plug-in loaded afresh and 37,499 frames run untraced before the last is run with its calls
// kept and shown. Timed with performance.now() around window.retinue.seek, which the timeline
// calls, up to the next animation frame, when the page has painted it. Last, the session is
// shared on its last frame, and the link opened in a fresh page, which replays it traced.
//
//   node bench/web_seek.mjs [DIST_DIR]      (build the web preset first)
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { openPage } from '../tests/web/browser.mjs';
import { median } from './figures.mjs';

const root = resolve(fileURLToPath(import.meta.url), '../..');
const distDir = process.argv[2] || resolve(root, 'dist/web');
const runs = 7;

const session = 'at 0 tap END\nat 300 tap NUMPAD2\nat 700 tap NUMPAD5\nend 600000\n';

const ms = (v) => `${v.toFixed(0)} ms`;

const { browser, page, errors } = await openPage(distDir);
try {
  await page.selectOption('#speed', '0');
  const loaded = performance.now();
  await page.setInputFiles('#keys-file', { name: 'weapons.keys', mimeType: 'text/plain',
    buffer: Buffer.from(session) });
  await page.waitForFunction(() => document.getElementById('status').textContent
    .startsWith('Replayed weapons.keys'), null, { timeout: 300000, polling: 200 });
  console.log(`replayed as fast as it runs, traced: ${ms(performance.now() - loaded)} ` +
              `for ${await page.evaluate(() => window.retinue.frame()) + 1} frames`);
  const title = await page.evaluate(() => window.retinue.screen().draws.find((d) => d[0] === 1)[10]);
  if (!title.startsWith('BODYGUARD WEAPONS')) throw new Error(`not the weapons menu: '${title}'`);

  const times = await page.evaluate(async (n) => {
    const r = window.retinue;
    const painted = () => new Promise((done) => requestAnimationFrame(() => done()));
    const out = { last: [], first: [], middle: [] };
    for (let i = 0; i < n; ++i) {
      await r.seek(0);
      await painted();
      let start = performance.now();
      await r.seek(37499);
      await painted();
      out.last.push(performance.now() - start);
      start = performance.now();
      await r.seek(18750);
      await painted();
      out.middle.push(performance.now() - start);
      start = performance.now();
      await r.seek(0);
      await painted();
      out.first.push(performance.now() - start);
    }
    return out;
  }, runs);
  const line = (what, list) => console.log(`${what}: median ${ms(median(list))}, ` +
    `fastest ${ms(Math.min(...list))}, slowest ${ms(Math.max(...list))} (${list.length} runs)`);
  line('seek from the first frame to the last (37,499 frames run untraced)', times.last);
  line('seek from the last frame to the middle (from a fresh load)', times.middle);
  line('seek from the middle to the first', times.first);

  // shared on its last frame and opened in a fresh page: the replay runs traced to that frame
  await page.evaluate(() => window.retinue.seek(37499));
  const address = await page.evaluate(() => window.retinue.link());
  const fresh = await browser.newPage({ viewport: page.viewportSize() });
  const opening = performance.now();
  await fresh.goto(address);
  await fresh.evaluate(() => window.retinue.ready);
  const frame = await fresh.evaluate(() => window.retinue.frame());
  console.log(`its link (${address.length} characters) opened in a fresh page on frame ${frame}: ` +
              `${ms(performance.now() - opening)}, the page's load included`);
  if (errors.length) throw new Error(`the page failed: ${errors[0]}`);
} finally {
  await browser.close();
}
