// A find in the page, in headless Chromium, as a user makes one: a ten-minute session with the
// weapons menu open (37,500 frames of 16 ms), NUMPAD8 tapped once near its end, is loaded as a
// .keys file and replayed as fast as it runs; then window.retinue.find, which the find box
// calls, looks for that tap from the first frame on, found in one of the last frames: the frames
// run untraced and matched, then the page goes to the frame found and lists it, highlighted.
// Timed with performance.now() up to the next animation frame, beside the seek from the first
// frame to the last in the same run. Then the page's own loop in live play, watched for ten
// seconds with tens of thousands of marks on the timeline, and with a quarter million, at the
// marks limit.
//
//   node bench/web_find.mjs [DIST_DIR]      (build the web preset first)
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { openPage } from '../tests/web/browser.mjs';
import { median, percentile } from './figures.mjs';

const root = resolve(fileURLToPath(import.meta.url), '../..');
const distDir = process.argv[2] || resolve(root, 'dist/web');
const runs = 7;

const session = 'at 0 tap END\nat 300 tap NUMPAD2\nat 700 tap NUMPAD5\nat 599000 tap NUMPAD8\n' +
  'end 600000\n';
const text = 'NUMPAD8) = down';

const ms = (v) => `${v.toFixed(0)} ms`;
const line = (what, list) => console.log(`${what}: median ${ms(median(list))}, ` +
  `fastest ${ms(Math.min(...list))}, slowest ${ms(Math.max(...list))} (${list.length} runs)`);

const { browser, page, errors } = await openPage(distDir);
try {
  await page.selectOption('#speed', '0');
  await page.setInputFiles('#keys-file', { name: 'weapons.keys', mimeType: 'text/plain',
    buffer: Buffer.from(session) });
  await page.waitForFunction(() => document.getElementById('status').textContent
    .startsWith('Replayed weapons.keys'), null, { timeout: 300000, polling: 200 });

  const times = await page.evaluate(async ([n, needle]) => {
    const r = window.retinue;
    const painted = () => new Promise((done) => requestAnimationFrame(() => done()));
    const out = { found: [], seek: [], none: [], back: [], frame: -1 };
    for (let i = 0; i < n; ++i) {
      await r.seek(0);
      await painted();
      let start = performance.now();
      out.frame = await r.find(needle, 0, 1);
      await painted();
      out.found.push(performance.now() - start);
      await r.seek(0);
      await painted();
      start = performance.now();
      await r.seek(37499);
      await painted();
      out.seek.push(performance.now() - start);
      start = performance.now();
      await r.find('no line says this', 0, 1);
      await painted();
      out.none.push(performance.now() - start);
      start = performance.now();
      await r.find('NUMPAD5) = down', 37499, -1);
      await painted();
      out.back.push(performance.now() - start);
    }
    return out;
  }, [runs, text]);
  if (times.frame < 37400) throw new Error(`found in frame ${times.frame}, not one of the last`);
  line(`find from the first frame, found in frame ${times.frame}`, times.found);
  line('seek from the first frame to the last, beside it', times.seek);
  line('find from the first frame, found nowhere (the first frame shown again)', times.none);
  line('find back from the last frame, found near the first', times.back);

  // live play, the page's own loop, with marks in the tens of thousands: a key tapped every
  // other frame for 60,000 frames, driven, then handed back to the page
  const made = await page.evaluate(async () => {
    const r = window.retinue;
    await r.liveDriven();
    for (let n = 0; n < 30000; ++n) {
      await r.key(n % 2 ? 'NUMPAD2' : 'NUMPAD8', true);
      await r.frames(1, 16);
      await r.key(n % 2 ? 'NUMPAD2' : 'NUMPAD8', false);
      await r.frames(1, 16);
    }
    await r.drive(false);
    return r.marks().length;
  });
  const { intervals, work } = await page.evaluate(() => window.retinue.watchFrames(10000));
  console.log(`page loop, live, ${made} marks on the timeline: ${intervals.length + 1} animation ` +
              `frames in 10 s (${((intervals.length + 1) / 10).toFixed(1)} a second), interval ` +
              `median ${percentile(intervals, 0.5).toFixed(1)} ms, 99th percentile ` +
              `${percentile(intervals, 0.99).toFixed(1)} ms, longest ${Math.max(...intervals).toFixed(1)} ms; ` +
              `work median ${percentile(work, 0.5).toFixed(2)} ms, 99th percentile ` +
              `${percentile(work, 0.99).toFixed(2)} ms, longest ${Math.max(...work).toFixed(2)} ms`);
  if (errors.length) throw new Error(`the page failed: ${errors[0]}`);
} finally {
  await browser.close();
}

// Live play at the marks limit: sixteen keys tapped every other frame, 500,000 taps in all, the
// most key changes a scenario may hold, loaded as a .keys file, paused, and stepped to frame
// 32,000, which makes 256,016 marks; then replayed at 1x, the page's own loop watched for ten
// seconds as some 5,000 more come, up to 261,000 of the 262,144 kept.
{
  const taps = [];
  for (let pair = 0; pair < 31250; ++pair) {
    for (let k = 0; k < 16; ++k) taps.push(`at ${32 * pair} tap 0x${(0x41 + k).toString(16)} 16`);
  }
  const limitSession = Buffer.from(`${taps.join('\n')}\nend 1000000\n`);
  const { browser: b, page: p, errors: e } = await openPage(distDir);
  try {
    await p.selectOption('#speed', '1');
    await p.setInputFiles('#keys-file', { name: 'taps.keys', mimeType: 'text/plain', buffer: limitSession });
    await p.waitForFunction(() => document.getElementById('status').textContent.includes('taps.keys'));
    await p.evaluate(() => window.retinue.pause());
    await p.evaluate(() => window.retinue.step(32000 - window.retinue.frame()));
    const before = await p.evaluate(() => window.retinue.marks().length);
    await p.evaluate(() => window.retinue.resume());
    const { intervals, work } = await p.evaluate(() => window.retinue.watchFrames(10000));
    const after = await p.evaluate(() => window.retinue.marks().length);
    const figures = (list, digits) => ['median', 0.5, '90th percentile', 0.9, '99th percentile', 0.99]
      .reduce((out, v, i, all) => (i % 2 ? out : [...out, `${v} ${percentile(list, all[i + 1]).toFixed(digits)} ms`]), [])
      .concat(`worst ${Math.max(...list).toFixed(digits)} ms`).join(', ');
    console.log(`page loop, a replay at 1x, ${before} to ${after} marks on the timeline: ` +
                `${intervals.length + 1} animation frames in 10 s; interval ${figures(intervals, 1)}; ` +
                `work ${figures(work, 2)}`);
    if (e.length) throw new Error(`the page failed: ${e[0]}`);
  } finally {
    await b.close();
  }
}
