// A player at the page, in headless Chromium, in real time: real key presses and clicks on the
// on-screen keypad open the menu, spawn a bodyguard and give it a pistol; the world panel shows
// it, and the canvas shows the title's red and the active line's white. Then what was played
// downloads as a trace and a world.
//
//   node keys_test.mjs DIST_DIR LINUX_HOST
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { downloadedBytes, openPage } from './browser.mjs';

const [distDir, linuxHost] = process.argv.slice(2);
let browser, page, errors;

before(async () => {
  ({ browser, page, errors } = await openPage(distDir));
});
after(async () => {
  if (browser) await browser.close();
});

// The menu the canvas was drawn from, as a player reads it: the title (the font 1 text), the
// active line (black text), each trimmed of its padding.
function menu() {
  return page.evaluate(() => {
    const texts = window.retinue.screen().draws.filter((d) => d[0] === 1);
    const title = texts.find((d) => d[3] === 1);
    const active = texts.find((d) => d[6] === 0 && d[7] === 0 && d[8] === 0);
    return { title: title ? title[10].trim() : '', active: active ? active[10].trim() : '' };
  });
}

// What `check` gives once it gives something, polled; null after `timeoutMs`.
async function poll(check, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const last = await check();
    if (last) return last;
    if (Date.now() > until) return null;
    await new Promise((r) => setTimeout(r, 10));
  }
}

async function waitFor(what, check, timeoutMs = 5000) {
  const found = await poll(check, timeoutMs);
  if (!found) assert.fail(`waited ${timeoutMs} ms for ${what}; the menu: ${JSON.stringify(await menu())}`);
  return found;
}

const showing = (title, active) => async () => {
  const m = await menu();
  return m.title.startsWith(title) && (active === undefined || m.active === active);
};

// A tap of a real key (`key`) or of the on-screen keypad (`{button}`): down, held as a quick
// finger holds it, 50 ms, and up. The page has the press before the hold begins, but the release
// can reach it late on a busy machine, by over 100 ms at times: held well inside the menus'
// shortest pace (100 ms) and the spawn grid's after a spawn (200 ms), a tap acts once all the
// same, and is still down for three frames or so.
const tapMs = 50;
async function tap(key) {
  if (typeof key === 'string') {
    await page.keyboard.down(key);
    await page.waitForTimeout(tapMs);
    await page.keyboard.up(key);
    return;
  }
  await page.locator('#keypad button', { hasText: new RegExp(`^${key.button}`) }).hover();
  await page.mouse.down();
  await page.waitForTimeout(tapMs);
  await page.mouse.up();
}

// Taps `key` until `check` holds: a tap that fell in a menu's redraw period, when it reads no
// key, did nothing and is tapped again, as a player would. Then waits out the next redraw
// period.
async function tapUntil(key, what, check) {
  for (let tries = 0; tries < 3; ++tries) {
    await tap(key);
    if (await poll(check, 1500)) {
      await page.waitForTimeout(300);
      return;
    }
  }
  const seen = await page.evaluate(() => ({
    status: document.getElementById('status').textContent,
    peds: window.retinue.view().peds.length,
  }));
  assert.fail(`three taps of ${JSON.stringify(key)} gave no ${what}; the menu: ` +
    `${JSON.stringify(await menu())}; the page: ${JSON.stringify(seen)}`);
}

// The canvas's pixel inside the rectangle of `colour`: near its right end, clear of its text.
function rectPixel(colour) {
  return page.evaluate((c) => {
    const rect = window.retinue.screen().draws.find(
      (d) => d[0] === 0 && d[5] === c[0] && d[6] === c[1] && d[7] === c[2]);
    if (!rect) return null;
    const canvas = document.getElementById('screen');
    const [, x, y, w] = rect;
    const px = Math.floor((x + w * 0.42) * canvas.width);
    const py = Math.floor(y * canvas.height);
    return Array.from(canvas.getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3));
  }, colour);
}

function backdropPixel() {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(canvas.width - 2, canvas.height - 2, 1, 1).data;
    return Array.from(data.slice(0, 3));
  });
}

// The world panel as the page shows it, line by line, and the view of the world it lays out.
function panel() {
  return page.evaluate(() => ({
    lines: Array.from(document.querySelectorAll('#panel > p'), (p) => p.textContent),
    peds: Array.from(document.querySelectorAll('#panel .ped'), (p) => ({
      marked: p.classList.contains('marked'),
      lines: Array.from(p.children, (line) => line.textContent),
      weapons: p.querySelector('.weapons').textContent,
    })),
    view: window.retinue.view(),
    faults: document.getElementById('faults').hidden ? '' : document.getElementById('faults').textContent,
  }));
}

// The panel shows the view's lines as they are, the ped the menus act on with the view's mark.
function assertShowsTheView({ lines, peds, view }) {
  assert.deepEqual(lines, [view.acting, view.player, view.members]);
  assert.deepEqual(peds.map((p) => p.lines), view.peds.map((p) =>
    [(p.marked ? `${view.mark} ` : '') + p.title, ...Object.values(p.lines)]));
  assert.deepEqual(peds.map((p) => p.marked), view.peds.map((p) => p.marked));
}

const red = [255, 51, 51];
const white = [255, 255, 255];

test('the keys open the menu, spawn a bodyguard and give it a pistol', async () => {
  await page.locator('#screen').click();  // the page has the focus, as a player's click gives it
  assert.equal((await menu()).title, '', 'nothing is drawn before End');

  await tapUntil('End', 'main menu', showing('TOLVERANDISKEM', 'SPAWN'));
  assert.deepEqual(await rectPixel(red), red, "the title's red rectangle");
  assert.deepEqual(await rectPixel(white), white, "the active line's white rectangle");
  assert.deepEqual(await backdropPixel(), [58, 66, 82], 'the world behind the menu');

  await tapUntil('Enter', 'spawn grid', showing('SPAWN BODYGUARD'));  // Enter is NUMPAD5
  // tapped until a ped shows: a second tap after a spawn the panel shows late would spawn again
  await tapUntil('Numpad5', 'ped in the world panel', async () => (await panel()).peds.length > 0);
  const spawned = await waitFor('one ped, marked as the one acted on', async () => {
    const p = await panel();
    return p.peds.length === 1 && p.peds[0].marked ? p : null;
  });
  assertShowsTheView(spawned);
  // "group 1" is kept on one line: a no-break space joins the name and its value
  assert.match(spawned.peds[0].lines[1], /^group\u00a01, /, 'the new ped is in the player group');
  assert.equal(spawned.peds[0].weapons, 'weapons: none');

  await tapUntil('Numpad0', 'main menu', showing('TOLVERANDISKEM', 'SPAWN'));
  await tapUntil({ button: '2' }, 'move to WEAPONS', showing('TOLVERANDISKEM', 'WEAPONS'));
  await tapUntil('Enter', 'weapons menu', showing('BODYGUARD WEAPONS', 'REMOVE ALL WEAPONS'));

  // a held key walks on, a line every 150 ms, for as long as it is down
  await page.keyboard.down('ArrowDown');
  await waitFor('the held key to pass THROWN WEAPONS', async () => {
    const { active } = await menu();
    return !['REMOVE ALL WEAPONS', 'MELEE WEAPONS', 'THROWN WEAPONS'].includes(active);
  });
  await page.keyboard.up('ArrowDown');
  await page.waitForTimeout(300);
  for (let n = 0; n < 8 && (await menu()).active !== 'PISTOLS'; ++n) {
    const was = (await menu()).active;
    await tapUntil('ArrowUp', 'move up', async () => (await menu()).active !== was);
  }
  assert.equal((await menu()).active, 'PISTOLS');

  await tapUntil('Enter', 'pistols menu', showing('PISTOLS', 'PISTOL'));
  assert.deepEqual(await rectPixel(red), red, "the category title's red rectangle");
  assert.deepEqual(await rectPixel(white), white, "the active line's white rectangle");
  const armed = async () => {
    const p = await panel();
    return p.peds.length === 1 && /PISTOL/.test(p.peds[0].weapons) ? p : null;
  };
  await tapUntil({ button: '5' }, 'pistol in the world panel', armed);  // the keypad's 5: select
  const given = await armed();
  assert.equal(given.peds[0].weapons, 'weapons: PISTOL');
  assertShowsTheView(given);

  assert.equal(given.faults, '', 'no fault of the plug-in shown');
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

// The trace is kept in gzipped pieces while it is played; the download puts them back together.
test('what was played downloads: the trace as JSON Lines, whole, and the world', async () => {
  const download = async (button) => {
    const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
    return { name: file.suggestedFilename(), text: (await downloadedBytes(file)).toString('utf8') };
  };

  const trace = await download('#download-trace');
  assert.equal(trace.name, 'play.jsonl');
  assert.ok(trace.text.endsWith('\n'));
  const events = trace.text.slice(0, -1).split('\n').map((line) => JSON.parse(line));
  assert.ok(events.length > 1000, `${events.length} events`);
  assert.deepEqual(events[0], { ev: 'frame', frame: 0, tick: 12345678 });
  // every frame from the first on, none lost between two pieces
  const frames = events.filter((e) => e.ev === 'frame').map((e) => e.frame);
  assert.ok(frames.every((f, i) => f === i), 'frames 0, 1, 2 and on');
  assert.ok(events.some((e) => e.ev === 'native' && e.name === 'ped_create'));
  const pistol = events.find((e) => e.ev === 'native' && e.name === 'weapon_give');
  assert.ok(pistol, 'the pistol given');
  assert.equal(pistol.args[1], 0x1B06D571, 'weapon_pistol');

  const world = await download('#download-world');
  assert.equal(world.name, 'play.world.json');
  const { peds } = JSON.parse(world.text);
  assert.equal(peds.length, 1);
  assert.deepEqual(peds[0].weapons.map((w) => w.hash), ['0x1B06D571']);
});

// The file's bytes as they are: the page refuses what retinue-host run refuses, with its line.
test('a .keys file loaded from the disk replays; a file that is no scenario is refused as run refuses it', async () => {
  const load = (name, bytes) => page.setInputFiles('#keys-file',
    { name, mimeType: 'text/plain', buffer: Buffer.from(bytes) });
  const notice = () => page.evaluate(() => {
    const n = document.getElementById('notice');
    return n.hidden ? '' : n.textContent;
  });
  // what the Linux host says of the same bytes, its program name and folder taken off
  const dir = mkdtempSync(join(tmpdir(), 'retinue-keys-'));
  const linuxSays = (name, bytes) => {
    writeFileSync(join(dir, name), bytes);
    const run = spawnSync(linuxHost, ['run', join(dir, name)], { encoding: 'utf8' });
    assert.equal(run.status, 2, run.stderr);
    return run.stderr.replace(`retinue-host: ${dir}/`, '').trimEnd();
  };

  const bad = [
    ['bad.keys', 'at 0 tap END\nat 100 tap NUMPAD11\nend 200\n'],
    ['utf-16.keys', Buffer.from('\ufeffend 10\n', 'utf16le')],
    ['two-marks.keys', '\ufeff\ufeffend 10\n'],
    ['not-utf-8.keys', Buffer.from('at 10 tap %WS\x89\nend 100\n', 'latin1')],
  ];
  try {
    for (const [name, bytes] of bad) {
      const expected = linuxSays(name, Buffer.from(bytes));
      await page.evaluate(() => { document.getElementById('notice').hidden = true; });
      await load(name, bytes);
      assert.equal(await waitFor(`the notice for ${name}`, notice), `Not replayed: ${expected}`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  assert.equal(await notice(), "Not replayed: not-utf-8.keys:1: unknown key '%WS\\x89'");

  await load('opens.keys', 'at 100 tap END\nend 700\n');
  await waitFor('the replay to end', () => page.evaluate(
    () => document.getElementById('status').textContent.startsWith('Replayed opens.keys:')));
  assert.equal(await notice(), '');
  assert.deepEqual(await menu(), { title: 'TOLVERANDISKEM', active: 'SPAWN' });
});

// The page keeps a bounded trace: past its budget the oldest frames go, the page says which it
// keeps, and the download is named for them and holds them all, from a frame's start to the last.
test('past its budget the trace drops its oldest frames and says which it keeps', async () => {
  await page.evaluate(() => window.retinue.setTraceBudget(256 << 10));
  await page.selectOption('#bundled', 'tour.keys');
  await page.selectOption('#speed', '0');
  await page.click('#replay');
  await waitFor('the tour to be replayed', () => page.evaluate(
    () => document.getElementById('status').textContent.startsWith('Replayed tour.keys:')), 120000);
  // the last pieces gzip after the replay ends: the line and the download settle on one span
  const said = () => page.evaluate(() => document.getElementById('trace-size').textContent);
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download-trace')]);
  const [, first, last] = (await said())
    .match(/the page keeps the newest 0.3 MB of it gzipped: frames (\d+) to (\d+)\)/) || [];
  assert.ok(first && Number(first) > 0, await said());
  assert.equal(file.suggestedFilename(), `tour.frames-${first}-${last}.jsonl`);
  const text = (await downloadedBytes(file)).toString('utf8');
  assert.ok(text.endsWith('\n'));
  const events = text.slice(0, -1).split('\n').map((line) => JSON.parse(line));
  assert.deepEqual(Object.keys(events[0]), ['ev', 'frame', 'tick']);
  assert.equal(events[0].frame, Number(first), 'it starts with the first frame it names');
  const frames = events.filter((e) => e.ev === 'frame').map((e) => e.frame);
  assert.ok(frames.every((f, i) => f === Number(first) + i), 'no frame lost in between');
  assert.equal(frames.at(-1), Number(last), 'and runs to the last');
  // a fiftieth of the trace once gzipped: a hundredth allows for a poor ratio
  assert.ok(text.length < 100 * (256 << 10), `${text.length} bytes kept`);
  await page.evaluate(() => window.retinue.setTraceBudget(32e6));
});
