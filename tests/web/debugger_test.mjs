// The page as a debugger, in headless Chromium: live play paused, stepped and saved, and run by
// retinue-host run to the trace the page kept; steps back and forth in the spawn grid against
// the Linux build's trace; a seek against --world; a shared link opened in a fresh page; and a
// bad link and a bad file refused with the line run gives.
//
//   node debugger_test.mjs DIST_DIR LINUX_HOST
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { deflateRawSync, gunzipSync } from 'node:zlib';

import { downloadedBytes, openPage } from './browser.mjs';
import { listedCalls, tracedCalls } from './traced.mjs';

const [distDir, linuxHost] = process.argv.slice(2);
const tour = resolve(distDir, '../../scenarios/tour.keys');
const work = mkdtempSync(join(tmpdir(), 'retinue-debugger-'));
let opened, page, errors;

before(async () => {
  opened = await openPage(distDir);
  ({ page, errors } = opened);
});
after(async () => {
  if (opened) await opened.browser.close();
  rmSync(work, { recursive: true, force: true });
});

// retinue-host run SCENARIO with `args`: its exit status and standard error.
function run(scenario, ...args) {
  const r = spawnSync(linuxHost, ['run', scenario, ...args], { encoding: 'utf8' });
  return { status: r.status, err: r.stderr };
}

const retinue = (verb, ...args) =>
  page.evaluate(([v, a]) => window.retinue[v](...a), [verb, args]);

// A digest of the screen's pixels, as the canvas holds them.
function pixels(on = page) {
  return on.evaluate(async () => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const digest = await crypto.subtle.digest('SHA-256', data);
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  });
}

async function download(button) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { name: file.suggestedFilename(), bytes: await downloadedBytes(file) };
}

const notice = () => page.evaluate(() => {
  const n = document.getElementById('notice');
  return n.hidden ? '' : n.textContent;
});

test('live keys, with pauses and steps between them, save as a scenario that run plays to the page\'s trace', async () => {
  await page.locator('#screen').click();
  const press = async (key, heldMs = 100, thenMs = 500) => {
    await page.keyboard.down(key);
    await page.waitForTimeout(heldMs);
    await page.keyboard.up(key);
    await page.waitForTimeout(thenMs);
  };
  await press('End', 100, 700);
  await press('Enter');                   // the spawn grid
  await page.keyboard.press('Space');     // paused, by its key
  assert.equal(await page.evaluate(() => document.getElementById('pause').textContent), 'Resume');
  const paused = await retinue('frame');
  // paused, the page leaves itself be: the same words written anew at every animation frame
  // would have it laid out and painted again ten times a second, for nothing
  assert.equal(await page.evaluate(async () => {
    const frames = (n) => new Promise((done) => {
      const next = () => (--n > 0 ? requestAnimationFrame(next) : done());
      requestAnimationFrame(next);
    });
    await frames(10);  // the rest of the trace is taken as it pauses
    let changes = 0;
    const watch = new MutationObserver((records) => { changes += records.length; });
    watch.observe(document.body,
      { subtree: true, childList: true, characterData: true, attributes: true });
    await frames(30);
    watch.disconnect();
    return changes;
  }), 0, 'the page changed while it stood paused');
  await page.keyboard.down('ArrowRight');  // pressed while paused: taken at the next frame
  assert.equal(await retinue('step', 3), paused + 3);
  await page.keyboard.up('ArrowRight');
  await page.keyboard.press('Comma');     // a step back, by its key
  assert.equal(await retinue('frame'), paused + 2);
  assert.equal(await retinue('step', -20), paused - 18);
  await retinue('resume');                // live play goes on from the newest frame
  assert.ok(await retinue('frame') > paused + 3);
  await page.waitForTimeout(300);
  // a spawn: a press that falls in a redraw period, when the grid reads no key, is pressed again.
  // Live keys follow the wall clock: on a busy machine a press can reach the page late, or its
  // release can, and be read twice; what is tested here is that the saved scenario replays it all.
  const peds = () => page.evaluate(() => window.retinue.view().peds.length);
  for (let tries = 0; tries < 3 && (await peds()) === 0; ++tries) await press('Enter', 100, 1500);
  assert.ok(await peds() >= 1, 'a ped spawned');
  await press('Numpad0', 60, 400);
  await retinue('pause');
  const frame = await retinue('frame');

  const saved = await download('#save-scenario');
  assert.equal(saved.name, 'play.keys');
  const text = saved.bytes.toString('utf8');
  assert.equal(text, await retinue('scenario'));
  assert.match(text, /^frames \d/m, 'the lengths of live frames');
  const traced = await download('#download-trace');
  writeFileSync(join(work, 'play.keys'), saved.bytes);
  const r = run(join(work, 'play.keys'), '--trace', join(work, 'run.jsonl'));
  assert.equal(r.status, 0, r.err);
  const expected = readFileSync(join(work, 'run.jsonl'));
  assert.ok(expected.equals(traced.bytes), 'retinue-host run traces the saved scenario as the page did');
  // gzipped, it is the pieces the page keeps, one stream after another, which gzip and diff read
  const packed = await download('#download-trace-gz');
  assert.equal(packed.name, 'play.jsonl.gz');
  assert.ok(gunzipSync(packed.bytes).equals(expected), 'gunzipped, the same trace');
  writeFileSync(join(work, 'page.jsonl.gz'), packed.bytes);
  const compared = spawnSync(linuxHost, ['diff', join(work, 'run.jsonl'), join(work, 'page.jsonl.gz')],
    { encoding: 'utf8' });
  assert.equal(compared.status, 0, compared.stdout + compared.stderr);
  const lines = expected.toString('utf8').trimEnd().split('\n');
  assert.equal(JSON.parse(lines[lines.length - 1]).frame, frame, 'up to the frame shown');

  // paused on a frame whose calls were listed while it played, the panel still marks what that
  // frame changed
  await page.waitForTimeout(300);
  await retinue('resume');
  await retinue('pause');
  assert.equal(await page.evaluate(() => document.getElementById('world-note').hidden), false,
    'the world compared with the frame before');
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

let replayed;  // the tour's trace from the Linux build, its events

test('ten steps forward and ten back in the spawn grid: each frame is the trace\'s', async () => {
  assert.equal(run(tour, '--trace', join(work, 'tour.jsonl')).status, 0);
  replayed = readFileSync(join(work, 'tour.jsonl'), 'utf8').trimEnd().split('\n')
    .map((line) => JSON.parse(line));
  await page.selectOption('#speed', '0');
  await page.selectOption('#bundled', 'tour.keys');
  await page.click('#replay');
  await page.waitForFunction(() => document.getElementById('status').textContent
    .startsWith('Replayed tour.keys'), null, { timeout: 30000 });

  const from = 355;  // the spawn grid, as NUMPAD4 moves its cell at 5750 ms
  const seen = new Map();
  const look = async () => {
    const frame = await retinue('frame');
    const calls = await retinue('calls');
    assert.equal(calls.frame, frame, 'the list is of the frame shown');
    assert.deepEqual(listedCalls(calls), tracedCalls(replayed, frame), `the calls of frame ${frame}`);
    const screen = await retinue('screen');
    const title = screen.draws.find((d) => d[0] === 1 && d[3] === 1);
    assert.match(title[10], /^SPAWN BODYGUARD/);
    return { frame, pixels: await pixels(), screen };
  };
  assert.equal(await retinue('seek', from), from);
  seen.set(from, await look());
  for (let n = 1; n <= 10; ++n) {
    assert.equal(await retinue('step', 1), from + n);
    seen.set(from + n, await look());
  }
  for (let n = 9; n >= 0; --n) {
    assert.equal(await retinue('step', -1), from + n);
    const back = await look();
    assert.deepEqual(back, seen.get(from + n), `frame ${from + n} stepped back to`);
  }
  assert.notEqual(seen.get(from).pixels, seen.get(from + 10).pixels, 'the cell moved meanwhile');

  // the list folds a draw's calls into a line, and a click unfolds them and outlines the draw
  const draw = page.locator('#calls > li.draw').nth(2);
  const counted = Number((await draw.locator('.count').textContent()).match(/\d+/)[0]);
  await draw.click();
  assert.equal(await draw.locator('ol > li').count(), counted);
  assert.match(await page.locator('#placed').textContent(), /^Outlined on the screen: /);
  const outlined = await page.evaluate(() => {
    const o = document.getElementById('overlay');
    const data = o.getContext('2d').getImageData(0, 0, o.width, o.height).data;
    let lit = 0;
    for (let i = 3; i < data.length; i += 4) lit += data[i] > 0 ? 1 : 0;
    return lit;
  });
  assert.ok(outlined > 0, 'the draw is outlined over the screen');
});

test('the timeline lets , . and Space through, and keeps its own arrows, Home and End', async () => {
  await page.selectOption('#speed', '1');
  assert.equal(await retinue('seek', 500), 500);
  await page.focus('#timeline');
  const reaches = (frame) => page.waitForFunction((f) => window.retinue.frame() === f, frame);
  // Between any two of the page's tasks, a step's frame is the one the timeline shows: a task
  // queued again and again looks at both, as a key pressed on the timeline would find them.
  await page.evaluate(() => {
    const channel = new MessageChannel();
    const timeline = document.getElementById('timeline');
    window.behind = [];
    window.looking = true;
    channel.port1.onmessage = () => {
      const frame = window.retinue.frame();
      if (frame !== Number(timeline.value)) window.behind.push(`${frame} on ${timeline.value}`);
      if (window.looking) channel.port2.postMessage(0);
    };
    channel.port2.postMessage(0);
  });
  await page.keyboard.press('Period');
  await reaches(501);
  await page.keyboard.press('Shift+Comma');
  await reaches(491);
  assert.deepEqual(await page.evaluate(() => { window.looking = false; return window.behind; }),
    [], 'the frame stepped to, ahead of the timeline');
  await page.keyboard.press('ArrowLeft');  // the timeline's own, a frame back
  await reaches(490);
  await page.keyboard.press('Home');
  await reaches(0);
  await page.keyboard.press('End');
  await reaches(replayed.at(-1).frame);
  await page.keyboard.press('Home');
  await reaches(0);
  const pauseText = () => page.evaluate(() => document.getElementById('pause').textContent);
  await page.keyboard.press('Space');
  assert.equal(await pauseText(), 'Pause');
  await page.waitForFunction(() => window.retinue.frame() > 5);
  await page.keyboard.press('Space');
  assert.equal(await pauseText(), 'Resume');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'timeline');
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('a seek shows the world that --world gives at that frame, and a link opens on it', async () => {
  const frame = 1000;  // the first marine, armed thrice
  assert.equal(await retinue('seek', frame), frame);
  // the tour, ending with that frame
  const end = (frame + 1) * 16;
  const cut = readFileSync(tour, 'utf8').split('\n')
    .filter((line) => !/^at (\d+)/.test(line) || Number(line.match(/^at (\d+)/)[1]) < end)
    .map((line) => (line.startsWith('end ') ? `end ${end}` : line)).join('\n');
  writeFileSync(join(work, 'cut.keys'), cut);
  assert.equal(run(join(work, 'cut.keys'), '--world', join(work, 'cut.json')).status, 0);
  const world = await download('#download-world');
  assert.equal(world.bytes.toString('utf8'), readFileSync(join(work, 'cut.json'), 'utf8'));
  const view = await retinue('view');
  assert.equal(view.peds.length, 1);
  assert.deepEqual(await page.evaluate(() =>
    Array.from(document.querySelectorAll('#panel .ped p'), (p) => p.textContent)),
  Object.values(view.peds[0].lines), 'the panel shows the view at that frame');

  // shared, and opened in a fresh page: the same frame, screen and world
  const address = await retinue('link');
  assert.match(address, /^file:\/\/.*#v=1&frame=1000&name=tour.keys&keys=[\w-]+$/);
  const fresh = await opened.browser.newPage({ viewport: page.viewportSize() });
  try {
    await fresh.goto(address);
    await fresh.evaluate(() => window.retinue.ready);
    assert.equal(await fresh.evaluate(() => window.retinue.frame()), frame);
    assert.equal(await fresh.evaluate(() => document.getElementById('pause').textContent), 'Resume');
    assert.deepEqual(await fresh.evaluate(() => window.retinue.screen()), await retinue('screen'));
    assert.equal(await pixels(fresh), await pixels(page));
    assert.deepEqual(await fresh.evaluate(() => window.retinue.view()), view);
    // the frames before it ran untraced: the trace starts at it, and its name says so
    const [file] = await Promise.all([fresh.waitForEvent('download'), fresh.click('#download-trace')]);
    assert.equal(file.suggestedFilename(), 'tour.frames-1000-1000.jsonl');
    const first = (await downloadedBytes(file)).toString('utf8').split('\n')[0];
    assert.equal(JSON.parse(first).frame, frame);
  } finally {
    await fresh.close();
  }
});

test('a link past the end opens on the last frame, says so, and its trace holds that frame', async () => {
  const last = replayed.at(-1).frame;
  const keys = deflateRawSync(readFileSync(tour)).toString('base64url');
  const fresh = await opened.browser.newPage();
  try {
    await fresh.goto(`${page.url().replace(/#.*$/, '')}#v=1&frame=5000&name=tour.keys&keys=${keys}`);
    await fresh.evaluate(() => window.retinue.ready);
    assert.equal(await fresh.evaluate(() => window.retinue.frame()), last);
    const said = (id) => fresh.evaluate((i) => document.getElementById(i).textContent, id);
    assert.equal(await said('notice'),
      `Opened tour.keys on frame ${last}, its last: the link's frame 5000 lies past its end.`);
    assert.match(await said('status'), new RegExp(`^Replayed tour\\.keys: frame ${last} of ${last + 1} played`));
    assert.match(await said('trace-size'), new RegExp(`from frame ${last} on`));
    const [file] = await Promise.all([fresh.waitForEvent('download'), fresh.click('#download-trace')]);
    assert.equal(file.suggestedFilename(), `tour.frames-${last}-${last}.jsonl`);
    const whole = readFileSync(join(work, 'tour.jsonl'), 'utf8');
    const from = whole.indexOf(`{"ev":"frame","frame":${last},`);
    assert.ok(from > 0);
    assert.equal((await downloadedBytes(file)).toString('utf8'), whole.slice(from),
      'the last frame, as run traces it');
  } finally {
    await fresh.close();
  }
});

test('a replay saves as the file it was loaded from, byte for byte', async () => {
  // a comment may hold any byte, a NUL or one that is no UTF-8 among them
  const odd = Buffer.from('# caf\xe9\x00 in a comment\nat 0 tap END\nend 100\n', 'latin1');
  await page.setInputFiles('#keys-file', { name: 'odd.keys', mimeType: 'text/plain', buffer: odd });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('odd.keys'));
  const saved = await download('#save-scenario');
  assert.equal(saved.name, 'odd.keys');
  assert.ok(saved.bytes.equals(odd), `saved as ${JSON.stringify(saved.bytes.toString('latin1'))}`);
});

test('a bad link and a bad file are refused with the line run gives', async () => {
  const bad = 'at 0 tap END\nframes 16 17x0\nend 200\n';
  writeFileSync(join(work, 'bad.keys'), bad);
  const r = run(join(work, 'bad.keys'));
  assert.equal(r.status, 2);
  const line = r.err.trimEnd().replace(/^retinue-host: .*bad\.keys/, 'bad.keys');
  assert.equal(line, "bad.keys:2: '17x0' is not frames: MS or MSxCOUNT, each a whole number of 1 or more");

  await page.setInputFiles('#keys-file', { name: 'bad.keys', mimeType: 'text/plain', buffer: Buffer.from(bad) });
  await page.waitForFunction(() => !document.getElementById('notice').hidden);
  assert.equal(await notice(), `Not replayed: ${line}`);

  const keys = deflateRawSync(Buffer.from(bad)).toString('base64url');
  const fresh = await opened.browser.newPage();
  try {
    await fresh.goto(`${page.url().replace(/#.*$/, '')}#frame=5&name=bad.keys&keys=${keys}`);
    await fresh.evaluate(() => window.retinue.ready);
    assert.equal(await fresh.evaluate(() => document.getElementById('notice').textContent),
      `Not replayed: ${line}`);
  } finally {
    await fresh.close();
  }
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});
