// The page in one engine, Chromium, Firefox or WebKit, held to the Linux build: every bundled
// scenario replays to its Linux trace byte for byte; a link opens on its frame, with the world
// --world gives there; seek, step, find and the marks agree with the tour's Linux trace; and a
// session played with the keys, saved as a scenario, runs natively to the page's own trace. All
// of it in one browser, started once, in three pages: Firefox and WebKit take one session at a
// time, so the suite can't share theirs between its processes, and a page costs a second or two
// of processor time to open.
//
//   node engines_test.mjs ENGINE DIST_DIR LINUX_HOST
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readdirSync, readFileSync, rmSync, writeFileSync, writeSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { deflateRawSync } from 'node:zlib';

import { openEngine } from './browser.mjs';
import { replayTrace } from './replay.mjs';
import { callingFrames, listedCalls, pressedFrames, traceOf, tracedCalls } from './traced.mjs';

const [engineName, distDir, linuxHost] = process.argv.slice(2);
const scenarios = resolve(distDir, '../../scenarios');
const work = mkdtempSync(join(tmpdir(), `retinue-${engineName}-`));
let engine;
let page;  // live play, then the scenarios replayed, then a session played with the keys
let tourPage;  // the tour, opened as a link on frame `linked`

const seconds = (since) => `${((performance.now() - since) / 1000).toFixed(1)} s`;
// a laptop's page: WebKit composites its window in software on Xvfb, at 5 to 15 frames a second
// at 1600 by 900 on a busy machine, and at 33 to 42 at this size
const size = { width: 1024, height: 640 };

before(async () => {
  const started = performance.now();
  engine = await openEngine(engineName, distDir);
  page = await engine.open(size);
  console.log(`# ${engineName}: the browser started and the page ready in ${seconds(started)}`);
});
after(async () => {
  if (engine) await engine.close();
  rmSync(work, { recursive: true, force: true });
});

// retinue-host run SCENARIO with `args`, which must succeed.
function run(scenario, ...args) {
  const r = spawnSync(linuxHost, ['run', scenario, ...args], { encoding: 'utf8' });
  assert.equal(r.status, 0, r.stderr);
}

// The page's own verbs, window.retinue's, in `on`.
const retinue = (on, verb, ...args) => on.evaluate((v, a) => window.retinue[v](...a), verb, args);

async function noErrors(on) {
  assert.deepEqual(await on.errors(), [], 'nothing thrown in the page');
}

test('every bundled scenario replays to the Linux trace, byte for byte', async (t) => {
  for (const file of readdirSync(scenarios).filter((f) => f.endsWith('.keys')).sort()) {
    await t.test(file, async () => {
      const scenario = join(scenarios, file);
      const linux = join(work, 'linux.jsonl');
      const web = join(work, 'web.jsonl');
      run(scenario, '--trace', linux);
      const out = openSync(web, 'w');
      const started = performance.now();
      try {
        assert.equal(await replayTrace(page, readFileSync(scenario), file, (piece) => writeSync(out, piece)), null);
      } finally {
        closeSync(out);
      }
      const took = seconds(started);
      // the Linux host's diff names the first event at which they part
      const compared = spawnSync(linuxHost, ['diff', linux, web], { encoding: 'utf8' });
      assert.equal(compared.status, 0, compared.stdout + compared.stderr);
      console.log(`# ${file} replayed and traced in ${took}, the Linux trace byte for byte`);
    });
  }
  await noErrors(page);
});

// The tour and its Linux trace. Its link opens on frame 2100, past two spawns, a delete and ten
// weapons given: the frames before it run untraced, two to six times slower in WebKit than in
// Firefox, so not the tour's 3,300.
const tourFile = join(scenarios, 'tour.keys');
const tourText = readFileSync(tourFile, 'utf8');
const tour = traceOf(linuxHost, tourFile, work);
const linked = 2100;
const upTo = (frames) => frames.filter((f) => f <= linked);

// The world as --world writes it at the end of `frame`: the tour's keys, ended then.
function worldAt(frame) {
  const end = (frame + 1) * 16;
  const cut = tourText.split('\n')
    .filter((line) => !/^at (\d+)/.test(line) || Number(line.match(/^at (\d+)/)[1]) < end)
    .map((line) => (line.startsWith('end ') ? `end ${end}` : line)).join('\n');
  writeFileSync(join(work, 'cut.keys'), cut);
  run(join(work, 'cut.keys'), '--world', join(work, 'cut.json'));
  return readFileSync(join(work, 'cut.json'), 'utf8');
}

// `on` paused on `frame`, as the face, the status, the list of calls and the world say, each as
// the Linux build has it; and the trace kept, which starts at `first`.
async function pausedOn(on, frame, first) {
  assert.equal(await retinue(on, 'frame'), frame);
  assert.equal(await on.evaluate(() => document.getElementById('pause').textContent), 'Resume');
  assert.match(await on.evaluate(() => document.getElementById('status').textContent),
    new RegExp(`^(Paused on|Replayed) tour\\.keys: frame ${frame} of \\d+ played`));
  assert.deepEqual(listedCalls(await retinue(on, 'calls')), tracedCalls(tour.events, frame));
  const world = await on.download({ role: 'button', name: 'the world' });
  assert.equal(world.name, 'tour.world.json');
  assert.equal(world.bytes.toString('utf8'), worldAt(frame));
  // the frames before the link's ran untraced: the trace starts at it, and its name says so
  const trace = await on.download({ role: 'button', name: 'the trace' });
  assert.equal(trace.name, `tour.frames-${first}-${frame}.jsonl`);
  assert.equal(JSON.parse(trace.bytes.toString('utf8').split('\n')[0]).frame, first);
}

test('a link opens paused on its frame, and one shared from there opens on that frame', async () => {
  const keys = deflateRawSync(Buffer.from(tourText)).toString('base64url');
  const started = performance.now();
  tourPage = await engine.open({ ...size, hash: `#v=1&frame=${linked}&name=tour.keys&keys=${keys}` });
  console.log(`# the tour opened as a link on frame ${linked} in ${seconds(started)}`);
  await pausedOn(tourPage, linked, linked);
  // a seek back, shared as this engine deflates it, and opened in a fresh page
  const frame = 1000;  // the first marine, armed thrice
  assert.equal(await retinue(tourPage, 'seek', frame), frame);
  const fresh = await engine.open({ ...size, hash: await retinue(tourPage, 'link') });
  await pausedOn(fresh, frame, frame);
  assert.deepEqual(await retinue(fresh, 'view'), await retinue(tourPage, 'view'));
  await noErrors(fresh);
  await fresh.close();
  await noErrors(tourPage);
});

test('seek, step, find and the marks agree with the Linux trace', async () => {
  const marks = await retinue(tourPage, 'marks');
  const ofKind = (kind) => marks.filter((m) => m.kind === kind);
  assert.deepEqual(ofKind('spawn').map((m) => m.frame), upTo(callingFrames(tour.events, 'ped_create')));
  assert.deepEqual(ofKind('gone').map((m) => m.frame), upTo(callingFrames(tour.events, 'ped_delete')));
  assert.deepEqual(ofKind('key').map((m) => `${m.frame} ${m.text}`),
    pressedFrames(tourText, tour.starts).filter((mark) => parseInt(mark, 10) <= linked));
  assert.equal(ofKind('gone').length, 1);

  // a find, forwards from before the first frame and back from past the last played
  const gives = upTo(callingFrames(tour.events, 'weapon_give'));
  const found = [];
  for (let at = -1; (at = await retinue(tourPage, 'find', 'weapon_give', at, 1)) >= 0;) found.push(at);
  assert.deepEqual(found, gives);
  assert.equal(await retinue(tourPage, 'find', 'weapon_give', linked + 1, -1), gives.at(-1));

  // a seek into the spawn grid, and steps by the keys and a button, forwards and back: each
  // frame shown, its calls the trace's
  const shows = async (frame) => {
    await tourPage.waitFor((f) => window.retinue.frame() === f && window.retinue.calls().frame === f,
      { args: [frame], what: `frame ${frame} shown` });
    assert.deepEqual(listedCalls(await retinue(tourPage, 'calls')), tracedCalls(tour.events, frame),
      `the calls of frame ${frame}`);
  };
  const from = 355;
  assert.equal(await retinue(tourPage, 'seek', from), from);
  await shows(from);
  await tourPage.click({ name: 'The game screen' });
  for (const [key, frame] of [['Period', from + 1], ['Period', from + 2], ['Shift+Period', from + 12],
    ['Comma', from + 11], ['Shift+Comma', from + 1]]) {
    await tourPage.press(key);
    await shows(frame);
  }
  assert.equal(await retinue(tourPage, 'step', -1), from);
  await shows(from);
  await tourPage.click({ role: 'button', name: 'Step forward a frame' });
  await shows(from + 1);
  await noErrors(tourPage);
  await tourPage.close();
});

test('a session played with the keys, saved as a scenario, runs natively to the page\'s trace', async () => {
  await page.click({ role: 'button', name: 'Play' });  // from a fresh load of the plug-in
  await page.click({ name: 'The game screen' });
  const menu = () => page.evaluate(() => {
    const title = window.retinue.screen().draws.find((d) => d[0] === 1 && d[3] === 1);
    return title ? title[10].trim() : '';
  });
  const peds = () => page.evaluate(() => window.retinue.view().peds.length);
  // a tap, held as a quick finger holds it; tapped again while it does nothing, as when it fell
  // in a redraw period, when the menus read no key
  const tapUntil = async (key, what, check) => {
    for (let tries = 0; tries < 3; ++tries) {
      await page.down(key);
      await new Promise((r) => setTimeout(r, 50));
      await page.up(key);
      for (const until = Date.now() + 1500; Date.now() < until;) {
        if (await check()) return;
        await new Promise((r) => setTimeout(r, 20));
      }
    }
    const seen = await page.evaluate(() => ({
      held: Array.from(document.querySelectorAll('#keypad .held'), (b) => b.dataset.key).join(' '),
      status: document.getElementById('status').textContent,
      shown: document.visibilityState,
    }));
    assert.fail(`three taps of ${key} gave no ${what}; the menu shows '${await menu()}'; ` +
      `the page: ${JSON.stringify(seen)}`);
  };
  await tapUntil('End', 'main menu', async () => (await menu()).startsWith('TOLVERANDISKEM'));
  await tapUntil('Enter', 'spawn grid', async () => (await menu()).startsWith('SPAWN BODYGUARD'));
  await tapUntil('Numpad5', 'ped', async () => (await peds()) > 0);
  await page.press('Space');  // paused, by its key
  assert.equal(await page.evaluate(() => document.getElementById('pause').textContent), 'Resume');
  const paused = await retinue(page, 'frame');
  await page.press('Comma');
  await page.waitFor((f) => window.retinue.frame() === f, { args: [paused - 1] });
  await page.click({ role: 'button', name: 'Resume' });  // live play goes on from the newest frame
  await page.waitFor((f) => window.retinue.frame() > f + 10, { args: [paused] });
  await page.click({ role: 'button', name: 'Pause' });
  const frame = await retinue(page, 'frame');

  const saved = await page.download({ role: 'button', name: 'as a scenario' });
  assert.equal(saved.name, 'play.keys');
  assert.match(saved.bytes.toString('utf8'), /^frames \d/m, 'the lengths of live frames');
  const traced = await page.download({ role: 'button', name: 'the trace' });
  assert.equal(traced.name, 'play.jsonl');
  writeFileSync(join(work, 'play.keys'), saved.bytes);
  run(join(work, 'play.keys'), '--trace', join(work, 'play.jsonl'));
  assert.ok(readFileSync(join(work, 'play.jsonl')).equals(traced.bytes),
    'retinue-host run traces the saved scenario as the page did');
  const lines = traced.bytes.toString('utf8').trimEnd().split('\n');
  assert.equal(JSON.parse(lines.at(-1)).frame, frame, 'up to the frame shown');
  await noErrors(page);
});
