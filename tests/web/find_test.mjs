// Find and the marks in the page, in headless Chromium, held to the Linux build's trace of the
// same scenarios: the tour opened as a link on its last frame, whose frames all ran untraced,
// marks each spawn where the trace creates a ped and each key where the scenario presses it; a
// find goes to every frame whose trace calls a native, forwards and backwards, and highlights its
// lines; the find box by its keys; live play's marks and finds, against the trace retinue-host
// run writes of what was played; and texts of any kind, taken or refused without a throw.
//
//   node find_test.mjs DIST_DIR LINUX_HOST
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, test } from 'node:test';
import { deflateRawSync } from 'node:zlib';

import { openPage } from './browser.mjs';
import { callingFrames, pressedFrames, traceOf as tracedBy } from './traced.mjs';

const [distDir, linuxHost] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), 'retinue-find-'));
after(() => rmSync(work, { recursive: true, force: true }));

// The trace retinue-host run writes of `scenario`, a file: its events, and each frame's start in
// virtual ms.
const traceOf = (scenario) => tracedBy(linuxHost, scenario, work);

const tourFile = resolve(distDir, '../../scenarios/tour.keys');
const tourText = readFileSync(tourFile, 'utf8');
const tour = traceOf(tourFile);
const keys = deflateRawSync(Buffer.from(tourText)).toString('base64url');
const opened = await openPage(distDir, { hash: `#v=1&frame=${tour.last}&name=tour.keys&keys=${keys}` });
const { page, errors } = opened;
after(() => opened.browser.close());

const retinue = (verb, ...args) =>
  page.evaluate(([v, a]) => window.retinue[v](...a), [verb, args]);
const marksOf = async (kind) => (await retinue('marks')).filter((m) => m.kind === kind);

// The calls listed as found: each a line's text and its calls', lowered.
const foundLines = () => page.evaluate(() =>
  Array.from(document.querySelectorAll('#calls > li.found'), (li) => {
    const calls = window.retinue.calls().lines[Number(li.dataset.line)];
    return [calls.text, ...(calls.calls || []).map((c) => c.text)].join('\n').toLowerCase();
  }));

test('a link\'s marks, its frames run untraced, stand where the trace spawns and the scenario presses', async () => {
  assert.equal(await retinue('frame'), tour.last);
  const spawns = await marksOf('spawn');
  assert.deepEqual(spawns.map((m) => m.frame), callingFrames(tour.events, 'ped_create'));
  assert.equal(spawns[0].text, 'ped_create ped 256 s_m_y_marine_01');
  assert.deepEqual((await marksOf('gone')).map((m) => m.frame), callingFrames(tour.events, 'ped_delete'));
  const pressed = (await marksOf('key')).map((m) => `${m.frame} ${m.text}`);
  assert.ok(pressed.length > 50, `${pressed.length} keys`);
  assert.deepEqual(pressed, pressedFrames(tourText, tour.starts));
  const all = await retinue('marks');
  assert.ok(all.every((m, i) => i === 0 || all[i - 1].frame <= m.frame), 'in frame order');
  assert.ok(all.some((m) => m.frame === 1004 && m.text === 'weapon_give SMG to ped 256'));

  // drawn under the timeline, and a hover says what a mark is
  const legend = await page.evaluate(() => document.getElementById('legend').textContent);
  assert.match(legend, new RegExp(`^key\\s*screen\\s*spawn\\s*gone\\s*weapon\\s*fault\\s*${all.length} marks$`));
  // where the strip draws a frame, as the page lays it out
  const at = await page.evaluate((frame) => {
    const box = document.getElementById('marks').getBoundingClientRect();
    const thumb = 8;
    return {
      x: box.left + thumb + (frame / Math.max(1, Number(document.getElementById('timeline').max))) *
        (box.width - 2 * thumb),
      y: box.top + box.height / 2,
    };
  }, spawns[0].frame);
  await page.mouse.move(at.x, at.y);
  const tip = await page.evaluate(() => {
    const t = document.getElementById('mark-tip');
    return t.hidden ? '' : t.textContent;
  });
  assert.match(tip, new RegExp(`frame ${spawns[0].frame}, [\\d.]+ s: ped_create ped 256 s_m_y_marine_01`));
  // a click goes to the frame of the first mark there
  const first = Number(tip.match(/frame (\d+)/)[1]);
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction((f) => window.retinue.frame() === f && window.retinue.calls().frame === f, first);
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('a find goes to every frame whose trace calls a native, forwards and backwards', async () => {
  for (const native of ['ped_create', 'ped_delete', 'weapon_give', 'WEAPONS_remove_all']) {
    const expected = callingFrames(tour.events, native);
    assert.ok(expected.length > 0, native);
    const forwards = [];
    for (let at = -1; (at = await retinue('find', native, at, 1)) >= 0;) {
      forwards.push(at);
      assert.equal(await retinue('frame'), at);
      const found = await foundLines();
      assert.ok(found.length > 0 && found.every((l) => l.includes(native.toLowerCase())),
        `${native} in frame ${at}: the lines highlighted hold it`);
    }
    assert.deepEqual(forwards, expected, native);
    assert.equal(await retinue('frame'), expected.at(-1), 'not found, nothing moved');
    const backwards = [];
    for (let at = tour.last + 1; (at = await retinue('find', native, at, -1)) >= 0;) backwards.unshift(at);
    assert.deepEqual(backwards, expected, `${native}, backwards`);
  }
  const frame = await retinue('frame');
  assert.equal(await retinue('find', 'no line says this', frame, 1), -1);
  assert.equal(await retinue('frame'), frame);
  assert.equal(await page.evaluate(() => document.getElementById('find-note').textContent),
    `"no line says this": not found after frame ${frame}`);
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('the find box opens with /, finds on with Enter and back with Shift+Enter', async () => {
  const gives = callingFrames(tour.events, 'weapon_give');
  assert.equal(await retinue('seek', gives[1]), gives[1]);
  await page.locator('#screen').click();
  await page.keyboard.press('Control+f');  // the browser's own, never the page's
  assert.equal(await page.evaluate(() => document.getElementById('find').hidden), true);
  await page.keyboard.press('/');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'find-text');
  await page.keyboard.type('weapon_give');
  // shown, once its calls are listed: the find has gone there
  const reaches = (f) => page.waitForFunction((n) =>
    window.retinue.frame() === n && window.retinue.calls().frame === n, f);
  await page.keyboard.press('Enter');
  await reaches(gives[2]);
  await page.keyboard.press('Shift+Enter');
  await reaches(gives[1]);
  await page.keyboard.press('Shift+Enter');
  await reaches(gives[0]);
  assert.ok((await foundLines()).length > 0, 'the lines highlighted');
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.getElementById('find').hidden), true);
  assert.equal(await page.locator('#calls li.found').count(), 0, 'closed, nothing highlighted');
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('a text of any kind is taken or refused, naming it, and nothing moves', async () => {
  const frame = await retinue('pause');
  const outcome = (call) => page.evaluate(`(() => {
    let promise;
    try {
      promise = window.retinue.${call};
    } catch (e) {
      return 'threw ' + String(e);
    }
    return promise.then((v) => 'resolved ' + JSON.stringify(v), (e) => 'rejected ' + e.name + ': ' + e.message);
  })()`);
  const cases = [
    ['find("")', 'rejected RangeError: text: "" is empty, and finds nothing'],
    ['find(5)', 'rejected TypeError: text: 5 is not a text'],
    ['find(null)', 'rejected TypeError: text: null is not a text'],
    ['find("a".repeat(65537))', 'rejected RangeError: text: longer than the 64 KB a find\'s text may be'],
    ['find("\\u00e9".repeat(32769))', 'rejected RangeError: text: longer than the 64 KB a find\'s text may be'],
    ['find("x", 1.5)', 'rejected RangeError: from: 1.5 is not a whole number'],
    ['find("x", -2)', 'rejected RangeError: from: -2 is not from -1 to 9007199254740991'],
    ['find("x", "3")', 'rejected TypeError: from: "3" is not a number'],
    ['find("x", 3, 0)', 'rejected RangeError: direction: 0 is not 1 or -1'],
    ['find("x", 3, "1")', 'rejected TypeError: direction: "1" is not a number'],
    ['find("a".repeat(65536))', 'resolved -1'],
    ['find("\\u0000")', 'resolved -1'],
    ['find("\\ud800")', 'resolved -1'],
    ['find("\\u{1F600} <script>alert(1)</script> %s \\\\", -1, 1)', 'resolved -1'],
    [`find(${JSON.stringify(Array.from({ length: 256 }, (_, b) => String.fromCharCode(b)).join(''))}, 0, -1)`, 'resolved -1'],
  ];
  for (const [call, expected] of cases) {
    assert.equal(await outcome(call), expected, call.slice(0, 60));
    assert.equal(await retinue('frame'), frame, `${call.slice(0, 60)}: nothing moved`);
  }
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('live play\'s marks and finds stand where retinue-host run traces what was played', async () => {
  await retinue('liveDriven');
  const pressed = [];
  const tap = async (key, thenFrames) => {
    pressed.push(`${await retinue('frame') + 1} ${key} pressed`);
    await retinue('key', key, true);
    await retinue('frames', 2, 16);
    await retinue('key', key, false);
    await retinue('frames', thenFrames, 17);
  };
  await retinue('frames', 10, 16);
  await tap('END', 40);       // the main menu
  await tap('NUMPAD5', 30);   // the spawn grid
  await tap('NUMPAD5', 60);   // a spawn
  await tap('NUMPAD6', 20);
  await tap('NUMPAD5', 60);   // another
  await tap('NUMPAD0', 20);
  assert.deepEqual((await marksOf('key')).map((m) => `${m.frame} ${m.text}`), pressed);
  await retinue('drive', false);
  await retinue('pause');
  writeFileSync(join(work, 'play.keys'), await retinue('scenario'));
  const played = traceOf(join(work, 'play.keys'));
  const spawned = callingFrames(played.events, 'ped_create');
  assert.equal(spawned.length, 2);
  assert.deepEqual((await marksOf('spawn')).map((m) => m.frame), spawned);
  assert.equal(await retinue('find', 'ped_create', await retinue('frame'), -1), spawned[1]);
  assert.equal(await retinue('find', 'ped_create', spawned[1], -1), spawned[0]);
  assert.equal(await retinue('find', 'ped_create', -1), spawned[0]);
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});
