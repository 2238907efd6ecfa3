// The page given what it can't take, in headless Chromium: verbs with arguments that aren't what
// they take, links that are damaged, of another version or that unpack too far, a scenario file
// too large to hold, a link too long to share, names from outside, and a module that runs out of
// memory or traps.
// Each is refused with its line, or told and mended, nothing is thrown in the page, and the page
// stays usable.
//
//   node hostile_test.mjs DIST_DIR
import assert from 'node:assert/strict';
import { closeSync, mkdtempSync, openSync, rmSync, ftruncateSync } from 'node:fs';
import { createHash } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { constants, deflateRawSync } from 'node:zlib';

import { downloadedBytes, openPage } from './browser.mjs';

const [distDir] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), 'retinue-hostile-'));
const opened = await openPage(distDir);
const { page, errors } = opened;
after(() => opened.browser.close());
after(() => rmSync(work, { recursive: true, force: true }));

const retinue = (verb, ...args) =>
  page.evaluate(([v, a]) => window.retinue[v](...a), [verb, args]);
const text = (id, on = page) => on.evaluate((i) => {
  const e = document.getElementById(i);
  return e.hidden ? '' : e.textContent;
}, id);

// `call`, a verb's call written in the page's JavaScript, as it ends: 'threw …' at once, or
// 'resolved …' or 'rejected NAME: MESSAGE' later.
const outcome = (call) => page.evaluate(`(() => {
  let promise;
  try {
    promise = ${call};
  } catch (e) {
    return 'threw ' + String(e);
  }
  return promise.then((v) => 'resolved ' + JSON.stringify(v), (e) => 'rejected ' + e.name + ': ' + e.message);
})()`);

// Whether the page plays: live play's frames go on, and the verbs move through them.
async function usable() {
  await page.click('#live');
  const at = await retinue('frame');
  await page.waitForFunction((f) => window.retinue.frame() > f + 5, at);
  const paused = await retinue('pause');
  assert.equal(await retinue('step', 5), paused + 5);
  assert.equal(await retinue('seek', 2), 2);
  assert.match(await text('status'), /^Paused frame 2 of \d+ played/);
  assert.ok((await retinue('resume')) > 2);
}

test('a verb given an argument it can\'t take rejects, naming it, and nothing moves', async () => {
  const frame = await retinue('pause');
  const status = await text('status');
  const refused = [
    ['step(NaN)', 'RangeError: count: NaN is not a whole number'],
    ['step("abc")', 'TypeError: count: "abc" is not a number'],
    ['step({})', 'TypeError: count: an object is not a number'],
    ['step(Symbol())', 'TypeError: count: a symbol is not a number'],
    ['step(1.5)', 'RangeError: count: 1.5 is not a whole number'],
    ['step(Infinity)', 'RangeError: count: Infinity is not a whole number'],
    ['step(null)', 'TypeError: count: null is not a number'],
    ['step(10n)', 'TypeError: count: a bigint is not a number'],
    ['step(1e9)', 'RangeError: count: more than the 1000000 frames a step may take'],
    ['step(-1e9)', 'RangeError: count: more than the 1000000 frames a step may take'],
    ['seek(Symbol())', 'TypeError: frame: a symbol is not a number'],
    ['seek()', 'TypeError: frame: undefined is not a number'],
    ['seek("5")', 'TypeError: frame: "5" is not a number'],
    ['seek(-1)', 'RangeError: frame: -1 is not from 0 to 9007199254740991'],
    ['seek(NaN)', 'RangeError: frame: NaN is not a whole number'],
    ['seek([3])', 'TypeError: frame: an array is not a number'],
    ['replayDriven(null)', 'TypeError: scenario: null is neither a text nor a Uint8Array'],
    ['replayDriven("end 100", "")', 'RangeError: name: "" names no file'],
    ['replayDriven("end 100", "dir/")', 'RangeError: name: "dir/" names no file'],
    ['replayDriven("end 100")', 'TypeError: name: undefined is not a text'],
    ['key(5, true)', 'TypeError: name: 5 is not a text'],
    ['key("NOPE", true)', 'RangeError: name: "NOPE" is no key\'s name'],
    ['key("END", 1)', 'TypeError: down: 1 is not true or false'],
    ['drive("yes")', 'TypeError: driven: "yes" is not true or false'],
    ['setTraceBudget(0)', 'RangeError: bytes: 0 is not from 1 to 9007199254740991'],
    ['tracePiece("a lot")', 'TypeError: bytes: "a lot" is not a number'],
    ['frames(1.5, 16)', 'RangeError: count: 1.5 is not a whole number'],
    ['watchFrames(-1)', 'RangeError: ms: -1 is not from 0 to 3600000'],
    ['failNextFrame("gently")', 'RangeError: how: "gently" is not \'memory\' or \'trap\''],
  ];
  for (const [call, refusal] of refused) {
    assert.equal(await outcome(`window.retinue.${call}`), `rejected ${refusal}`, call);
    assert.equal(await retinue('frame'), frame, `${call}: nothing moved`);
  }
  assert.equal(await text('status'), status);
  assert.equal(await outcome('window.retinue.step()'), `resolved ${frame + 1}`, 'one frame, by default');
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('a module that runs out of memory or traps is loaded afresh, and the page stays usable', async () => {
  const told = (why, where) =>
    `The module ${why} ${where}: it was loaded afresh, and live play starts again.`;
  for (const [how, why] of [['memory', 'ran out of memory'], ['trap', 'stopped on a trap (unreachable)']]) {
    // in the page's own loop, live
    await page.click('#live');
    await retinue('failNextFrame', how);
    await page.waitForFunction(() => document.getElementById('notice').textContent.includes('afresh'));
    assert.equal(await text('notice'), told(why, 'in live play'));
    await usable();
    const memory = await retinue('memory');
    assert.ok(memory < 64 << 20, `a fresh module, not one of ${memory} bytes`);

    // in a verb's work, in a replay: the verb rejects with the notice's words
    await page.selectOption('#speed', '1');
    await page.click('#replay');
    await retinue('pause');
    await retinue('failNextFrame', how);
    assert.equal(await outcome('window.retinue.step(10)'), `rejected ModuleFailure: ${told(why, 'replaying tour.keys')}`);
    assert.equal(await text('notice'), told(why, 'replaying tour.keys'));
    await page.waitForFunction(() => window.retinue.frame() >= 0);  // live play starts again
    await page.click('#replay');
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Replaying tour.keys'));
    await usable();
  }
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('a scenario file too large to hold is refused before it is read', async () => {
  const big = join(work, 'big.keys');
  const fd = openSync(big, 'w');
  ftruncateSync(fd, 100 << 20);
  closeSync(fd);
  await page.setInputFiles('#keys-file', big);
  await page.waitForFunction(() => !document.getElementById('notice').hidden);
  assert.equal(await text('notice'), 'Not replayed: big.keys: larger than the 64 MB a scenario may be');
  await usable();
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('a link that can\'t be opened is refused with its line, and throws nothing', async () => {
  const tour = 'at 0 tap END\nend 1000\n';
  const keys = deflateRawSync(Buffer.from(tour)).toString('base64url');
  // 512 MB of one letter, a megabyte at a time, each flushed whole, so their deflated bytes
  // repeat: a link of 0.7 MB
  const piece = deflateRawSync(Buffer.alloc(1 << 20, 'a'), { level: 9, finishFlush: constants.Z_FULL_FLUSH });
  const bomb = Buffer.concat([...Array(512).fill(piece), Buffer.from([1, 0, 0, 0xff, 0xff])]);
  const damaged = 'Not replayed: t.keys: the link\'s scenario is damaged and can\'t be unpacked';
  const links = [
    [`v=99&frame=5&name=t.keys&keys=${keys}`,
      'Not replayed: t.keys: the link is of version "99"; this page opens version 1'],
    [`v=1&frame=5&name=t.keys&keys=${keys.slice(0, keys.length >> 1)}`, damaged],
    ['v=1&frame=5&name=t.keys&keys=', damaged],
    [`v=1&frame=5&name=t.keys&keys=${Buffer.from('not deflate at all').toString('base64url')}`, damaged],
    ['v=1&frame=5&name=t.keys&keys=%21%21%21', damaged],
    [`v=1&frame=5x&name=t.keys&keys=${keys}`,
      'Not replayed: t.keys: the link\'s frame "5x" is not a frame\'s number'],
    [`v=1&frame=5&name=t.keys&keys=${bomb.toString('base64url')}`,
      'Not replayed: t.keys: unpacks to more than the 64 MB a scenario may be'],
  ];
  await page.click('#live');
  for (const [hash, line] of links) {
    // opened as the address changes to it, as when it is pasted into the address bar
    const took = await page.evaluate((h) => new Promise((resolve) => {
      const start = performance.now();
      new MutationObserver((seen, observer) => {
        observer.disconnect();
        resolve(performance.now() - start);
      }).observe(document.getElementById('notice'), { childList: true, characterData: true, subtree: true });
      location.hash = h;
    }), hash);
    assert.equal(await text('notice'), line, hash.slice(0, 60));
    if (hash.length > 5e5) console.log(`# the bomb refused in ${took.toFixed(0)} ms`);
    await page.waitForTimeout(100);  // for a stream's late rejection
    assert.deepEqual(errors, [], `nothing thrown in the page by ${hash.slice(0, 60)}`);
  }
  assert.match(await text('status'), /^Playing frame/, 'live play goes on');
});

// Noise that deflates to about its own length in base64: `length` characters of it, as comments,
// the same for the same length.
function noise(length) {
  const out = [];
  let block = Buffer.alloc(0);
  for (let size = 0; size < length; size += 88) {  // 64 bytes a block, in base64
    block = createHash('sha512').update(block).digest();
    out.push(block.toString('base64'));
  }
  const text = out.join('').slice(0, length);
  return `${text.match(/.{1,100}/g).map((l) => `# ${l}`).join('\n')}\nend 100\n`;
}

test('Share hands out a link at its limit, and one byte past it offers the scenario as a file', async () => {
  const most = 512 << 10;
  // the link of `scenario` replayed as `name`, as the page makes it
  const linkOf = async (scenario, name) => {
    assert.equal(await retinue('replayDriven', scenario, name), null);
    return retinue('link');
  };
  // a scenario whose link, named a.keys, falls short of the limit by less than a name may add
  let length = most - 4096;
  let scenario, short;
  for (let tries = 0; ; ++tries) {
    assert.ok(tries < 10, `no scenario's link falls just short of ${most}: ${short}`);
    scenario = noise(length);
    short = (await linkOf(scenario, 'a.keys')).length;
    if (short >= most - 90 && short <= most - 5) break;
    length += most - 40 - short;
  }
  const named = (extra) => `${'a'.repeat(1 + extra)}.keys`;
  const atMost = named(most - short), past = named(most - short + 1);
  assert.equal((await linkOf(scenario, past)).length, most + 1);
  const shared = async (name) => {
    await linkOf(scenario, name);
    await page.click('#share');
    return page.evaluate(() => ({
      link: document.getElementById('link').hidden ? null : document.getElementById('link').value,
      instead: document.getElementById('share-instead').hidden ? null :
        document.getElementById('share-instead').textContent,
      focus: document.activeElement.id,
    }));
  };

  const given = await shared(atMost);
  assert.equal(given.link.length, most, 'at its limit, the link is handed out');
  assert.equal(given.instead, null);
  assert.notEqual(given.focus, 'link', 'the focus stays off the link\'s field');
  await page.keyboard.press('/');  // so the page's keys work on
  assert.equal(await page.evaluate(() => document.activeElement.id), 'find-text');
  await page.keyboard.press('Escape');

  const refused = await shared(past);
  assert.equal(refused.link, null, 'one byte past it, no link');
  assert.equal(refused.instead, `Save ${past}`);
  assert.equal(await text('notice'), `Not shared: the link of ${(most + 1).toLocaleString('en')} ` +
    'bytes: longer than the 512 KB a shared link may be, the most that every browser opens in a ' +
    'few seconds. Save what was played as a .keys file instead.');
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#share-instead')]);
  assert.equal(file.suggestedFilename(), past);
  assert.equal((await downloadedBytes(file)).toString('utf8'), scenario);

  // and the link at the limit opens, in a page of its own
  const fresh = await opened.browser.newPage();
  try {
    await fresh.goto(given.link, { timeout: 120000 });
    await fresh.evaluate(() => window.retinue.ready);
    assert.equal(await fresh.evaluate(() => window.retinue.frame()), 0);
    assert.equal(await text('notice', fresh), '');
  } finally {
    await fresh.close();
  }
  await retinue('drive', false);
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});

test('names from outside are shown cut short, with what would hide or reorder them escaped', async () => {
  const bad = 'at 0 tap END\nframes 16 17x0\nend 200\n';
  const good = 'at 0 tap END\nend 200\n';
  const why = "2: '17x0' is not frames: MS or MSxCOUNT, each a whole number of 1 or more";
  const opening = async (name, scenario) => {
    const keys = deflateRawSync(Buffer.from(scenario)).toString('base64url');
    await page.evaluate((h) => { location.hash = h; }, `v=1&frame=3&name=${encodeURIComponent(name)}&keys=${keys}`);
  };
  // a NUL and a right-to-left override, in a line that refuses the scenario
  await opening('ev\u202eil\u0000.keys', bad);
  await page.waitForFunction(() => document.getElementById('notice').textContent.startsWith('Not replayed'));
  assert.equal(await text('notice'), `Not replayed: ev\\u202eil\\u0000.keys:${why}`);
  // 300,000 characters, in the status
  await opening(`\u2067${'x'.repeat(300000)}.keys`, good);
  await page.waitForFunction(() => window.retinue.frame() === 3);
  const status = await text('status');
  assert.ok(status.startsWith(`Paused on \\u2067${'x'.repeat(94)}\u2026: frame 3 of 4 played`), status);
  // and a file's name given through the face
  assert.equal(await retinue('replayDriven', 'frames 0\nend 10\n', 'a\u0000\u202eb.keys'),
    "a\\u0000\\u202eb.keys:1: '0' is not frames: MS or MSxCOUNT, each a whole number of 1 or more");
  await page.click('#live');
  assert.deepEqual(errors, [], 'nothing thrown in the page');
});
