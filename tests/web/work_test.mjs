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

// ---- one frame, the one shown: the page's indicators watched between each two of its tasks,
// with long work run a frame a slice, as on a machine so slow that a slice holds one

// Ten seconds, the main menu open from half a second, NUMPAD2 read down in frame 563.
const ten = 'at 500 tap END\nat 9000 tap NUMPAD2\nend 10000\n';
const tenKeys = deflateRawSync(Buffer.from(ten)).toString('base64url');
const pressed = 563;

let slow, slowBrowser;  // a page of its own
after(() => slowBrowser && slowBrowser.close());
const watched = (script, arg) => slow.evaluate(script, arg);

// Watches the page between each two of its tasks: a task queued again and again reads the frame
// that window.retinue names, the status, the timeline, the calls listed once paused and the
// screen's pixels, and notes where they differ. It can press Escape at its nth task.
async function watch() {
  await watched(() => {
    const w = { tasks: 0, wrong: [], escapeAt: -1, pixels: new Map() };
    window.watching = w;
    const status = document.getElementById('status');
    const timeline = document.getElementById('timeline');
    const head = document.getElementById('frame-head');
    const canvas = document.getElementById('screen');
    const statusFrame = () => {
      const m = status.textContent.match(/ frame (\d+) of \d+ played/);
      return m ? Number(m[1]) : /no frame played yet/.test(status.textContent) ? -1 : NaN;
    };
    // the screen's pixels, cut down to a sixty-fourth, which is quick to read and still tells
    // the menu's lines apart
    const small = document.createElement('canvas');
    small.width = 64;
    small.height = 36;
    const smallCtx = small.getContext('2d', { willReadFrequently: true });
    const pixels = () => {
      smallCtx.drawImage(canvas, 0, 0, small.width, small.height);
      return String(new Uint32Array(smallCtx.getImageData(0, 0, small.width, small.height).data.buffer));
    };
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      ++w.tasks;
      const frame = window.retinue.frame();
      const wrong = (what) => { if (w.wrong.length < 20) w.wrong.push(`task ${w.tasks}, frame ${frame}: ${what}`); };
      // playing, the status follows ten times a second and the list four: paused, or in long
      // work, they name the frame shown
      if (document.getElementById('pause').textContent === 'Resume') {
        if (statusFrame() !== frame) wrong(`the status says ${status.textContent}`);
        if (Number(timeline.value) !== Math.max(0, frame)) wrong(`the timeline is on ${timeline.value}`);
        const calls = window.retinue.calls();
        if ((calls ? calls.frame : -1) !== frame) wrong(`the calls are of ${calls && calls.frame}`);
        if (!head.textContent.startsWith(frame < 0 ? '' : `${frame}, at `)) wrong(`the list is of ${head.textContent}`);
      }
      const seen = pixels();
      if (!w.pixels.has(frame)) w.pixels.set(frame, seen);
      else if (w.pixels.get(frame) !== seen) wrong('the screen shows another frame');
      if (w.tasks === w.escapeAt) {
        window.dispatchEvent(new KeyboardEvent('keydown', { code: 'Escape', key: 'Escape' }));
      }
      channel.port2.postMessage(0);
    };
    channel.port2.postMessage(0);
  });
}
const wrong = () => watched(() => window.watching.wrong);
const idle = () => slow.waitForFunction(() => document.getElementById('work').hidden &&
  document.getElementById('pause').textContent === 'Resume');

test('between any two of the page\'s tasks, it names one frame, the one shown, during long work too', async () => {
  const own = await openPage(distDir);
  slowBrowser = own.browser;
  slow = own.page;
  await slow.evaluate(() => window.retinue.setSliceFrames(1));
  await watch();
  // a link opened
  await watched((h) => { location.hash = h; }, `v=1&frame=600&name=ten.keys&keys=${tenKeys}`);
  await slow.waitForFunction(() => window.retinue.frame() === 600);
  await idle();
  assert.deepEqual(await wrong(), [], 'a link opened');
  // a step back, which loads the plug-in afresh and runs the frames before
  assert.equal(await slow.evaluate(() => window.retinue.step(-10)), 590);
  assert.equal(await slow.evaluate(() => window.retinue.seek(300)), 300);
  assert.equal(await slow.evaluate(() => window.retinue.step(5)), 305);
  // a find forward, which goes back to the frame it found from a fresh load
  assert.equal(await slow.evaluate(() => window.retinue.find('NUMPAD2) = down', 400, 1)), pressed);
  assert.equal(await slow.evaluate(() => window.retinue.find('NUMPAD2) = down', 600, -1)), pressed);
  assert.deepEqual(await wrong(), [], 'steps, seeks and finds');
  assert.ok(await watched(() => window.watching.tasks) > 3000, 'a frame a slice');
});

test('a find cancelled anywhere resolves to -1 and stands, said so, on a frame of its own way', async () => {
  const text = 'NUMPAD2) = down';
  // forward from 400 the find hears 163 frames, then goes to 563 from a fresh load; back from
  // 600 it hears frames 0 to 599, then goes to 563 again
  for (const [from, direction, escapeAt] of [[400, 1, 40], [400, 1, 250], [400, 1, 450],
    [400, 1, 650], [600, -1, 300], [600, -1, 900]]) {
    const what = `from ${from}, ${direction > 0 ? 'forward' : 'back'}, Escape at task ${escapeAt}`;
    await slow.evaluate((f) => window.retinue.seek(f), from);
    const found = await watched(([t, f, d, at]) => {
      window.watching.escapeAt = window.watching.tasks + at;
      return window.retinue.find(t, f, d);
    }, [text, from, direction, escapeAt]);
    const frame = await slow.evaluate(() => window.retinue.frame());
    assert.equal(found, -1, what);
    assert.ok(direction > 0 ? frame >= from : frame <= from, `${what}: stands on ${frame}`);
    assert.equal(await watched(() => document.getElementById('notice').textContent),
      `Cancelled finding ${JSON.stringify(text)} ${direction > 0 ? 'after' : 'before'} frame ` +
      `${from}: paused on frame ${frame}.`, what);
    assert.equal((await slow.evaluate(() => window.retinue.calls())).frame, frame, what);
  }
  assert.deepEqual(await wrong(), []);
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});
