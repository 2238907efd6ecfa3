// Long work in the page, in headless Chromium: a link to the last frame of an hour with a menu
// open, a step of 100,000 frames past the newest in live play, and a replay as fast as it runs.
// Each shows its progress and is stopped with Escape on the frame it had reached, and the page is
// consistent after; the step meanwhile keeps the newest of its trace, gzipped, within the page's
// budget, and the module's memory stays small.
//
//   node work_test.mjs DIST_DIR
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { deflateRawSync, gunzipSync } from 'node:zlib';

import { downloadedBytes, openPage } from './browser.mjs';

const [distDir] = process.argv.slice(2);
// the weapons menu open for an hour: 225,000 frames of 16 ms
const hour = 'at 0 tap END\nat 300 tap NUMPAD2\nat 700 tap NUMPAD5\nend 3600000\n';
const last = 224999;
const keys = deflateRawSync(Buffer.from(hour)).toString('base64url');
const opened = await openPage(distDir, { hash: `#v=1&frame=${last}&name=hour.keys&keys=${keys}`, ready: false });
const { page, errors } = opened;
after(() => opened.browser.close());

const retinue = (verb, ...args) =>
  page.evaluate(([v, a]) => window.retinue[v](...a), [verb, args]);
const text = (id) => page.evaluate((i) => {
  const e = document.getElementById(i);
  return e.hidden ? null : e.textContent;
}, id);

// Waits for the work's progress to show, at least `least` done; its words.
async function progress(least = 0) {
  await page.waitForFunction((n) => {
    const box = document.getElementById('work');
    return !box.hidden && document.getElementById('work-progress').value >= n;
  }, least, { timeout: 120000, polling: 50 });
  return text('work-text');
}

// The page paused on `frame`, as its status, its list of calls and its progress say.
async function pausedOn(frame, status) {
  assert.equal(await retinue('frame'), frame);
  assert.match(await text('status'), status);
  assert.equal((await retinue('calls')).frame, frame, 'the calls listed are the frame\'s');
  assert.equal(await text('work'), null, 'no progress shown');
}

test('a link to a far frame shows its progress and stops with Escape on the frame reached', async () => {
  assert.match(await progress(), new RegExp(`^Opening the link at frame ${last}: \\d+%`));
  await page.keyboard.press('Escape');
  await page.evaluate(() => window.retinue.ready);
  const frame = await retinue('frame');
  assert.ok(frame > 0 && frame < last, `stopped on frame ${frame}`);
  await pausedOn(frame, new RegExp(`^Paused on hour\\.keys: frame ${frame} of ${frame + 1} played`));
  assert.equal(await text('notice'),
    `Cancelled opening the link at frame ${last}: paused on frame ${frame}.`);
  assert.match((await retinue('screen')).draws.find((d) => d[0] === 1)[10], /^BODYGUARD WEAPONS/);
  // traced from the frame reached, as a link opened there is
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download-trace')]);
  assert.equal(file.suggestedFilename(), `hour.frames-${frame}-${frame}.jsonl`);
  const lines = (await downloadedBytes(file)).toString('utf8').trimEnd().split('\n');
  assert.equal(JSON.parse(lines[0]).frame, frame);
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('a step of 100,000 frames in live play keeps the newest of its trace and stops with Escape', async () => {
  await page.click('#live');
  await retinue('pause');
  await retinue('key', 'END', true);  // the main menu: its trace is some 20 KB a frame
  await retinue('step', 3);
  await retinue('key', 'END', false);
  const from = await retinue('step', 30);
  await retinue('setTraceBudget', 1 << 20);
  await page.evaluate(() => { window.stepping = window.retinue.step(100000); });
  assert.match(await progress(0.1), new RegExp(`^Stepping to frame ${from + 100000}: \\d+%`));
  // at a tenth, 10,000 frames have written some 200 MB of trace, none of it held whole
  const memory = await retinue('memory');
  assert.ok(memory < 64 << 20, `the module holds ${memory} bytes`);
  await page.keyboard.press('Escape');
  const frame = await page.evaluate(() => window.stepping);
  assert.ok(frame > from + 10000 && frame < from + 100000, `stopped on frame ${frame}`);
  await pausedOn(frame, new RegExp(`^Paused frame ${frame} of ${frame + 1} played`));
  assert.equal(await text('notice'),
    `Cancelled stepping to frame ${from + 100000}: paused on frame ${frame}.`);

  // the newest pieces, whole frames from the first kept to the last played
  await page.waitForFunction((f) => document.getElementById('trace-size').textContent
    .includes(`to ${f})`), frame);
  const [, first] = (await text('trace-size'))
    .match(/the page keeps the newest 1 MB of it gzipped: frames (\d+) to (\d+)\)/);
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download-trace-gz')]);
  assert.equal(file.suggestedFilename(), `play.frames-${first}-${frame}.jsonl.gz`);
  const zipped = await downloadedBytes(file);
  assert.ok(zipped.length < 2 << 20, `${zipped.length} bytes kept gzipped`);
  const events = gunzipSync(zipped).toString('utf8').trimEnd().split('\n').map((l) => JSON.parse(l));
  const frames = events.filter((e) => e.ev === 'frame').map((e) => e.frame);
  assert.equal(events[0].frame, Number(first));
  assert.ok(frames.every((f, i) => f === Number(first) + i), 'no frame lost in between');
  assert.equal(frames.at(-1), frame);
  await retinue('setTraceBudget', 32e6);

  // and play goes on
  await retinue('resume');
  await page.waitForFunction((f) => window.retinue.frame() > f + 10, frame);
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('a replay as fast as it runs shows its progress, and Escape pauses it', async () => {
  await page.selectOption('#speed', '0');
  await page.selectOption('#bundled', 'tour.keys');
  await page.click('#replay');
  assert.match(await progress(), /^Replaying tour\.keys as fast as it runs: \d+%/);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.getElementById('pause').textContent === 'Resume');
  const frame = await retinue('frame');
  await pausedOn(frame, new RegExp(`^Paused on tour\\.keys: frame ${frame} of ${frame + 1} played`));
  assert.ok(await retinue('resume') > frame, 'and it goes on');
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});
