// A swarm of calls on the page's face, in headless Chromium. Each seed draws a run of its verbs,
// with arguments valid and hostile, against the page's own live play: waits, keys, pauses,
// steps, seeks, finds, long steps cancelled with Escape, links, and now and then a failure
// inside the module. After every call nothing was thrown in the page, a valid call resolved and a hostile
// one rejected with a TypeError or RangeError, the frame shown is one of those played, and a
// paused status line says the frame shown. At the end what was played, saved as a scenario,
// runs natively to the trace the page kept, byte for byte. Each seed is printed first; a
// failing one prints the calls it drew. Live play follows the wall clock, so a seed draws the
// same calls on every run, though not the same frames.
//
//   node swarm_test.mjs DIST_DIR LINUX_HOST [SEED...]      (or RETINUE_SWARM_SEED=SEED)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

import { downloadedBytes, openPage } from './browser.mjs';

const [distDir, linuxHost, ...given] = process.argv.slice(2);
const seeds = (given.length ? given : process.env.RETINUE_SWARM_SEED ?
  [process.env.RETINUE_SWARM_SEED] : ['2654435761', '1013904242']).map(Number);
const calls = 80;
const work = mkdtempSync(join(tmpdir(), 'retinue-swarm-'));
const opened = await openPage(distDir);
const { page, errors } = opened;
after(() => opened.browser.close());
after(() => rmSync(work, { recursive: true, force: true }));

// mulberry32: a small generator that any seed starts afresh
function generator(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    below: (n) => Math.floor(next() * n),
    from: (min, max) => min + Math.floor(next() * (max - min + 1)),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (p) => next() < p,
  };
}

// Arguments no verb takes where a count or a frame is due, as the page's JavaScript writes them
// (a seek past the newest frame goes to the newest: 1e9 is a frame a seek takes).
const hostile = ['NaN', '"abc"', '{}', 'Symbol()', '1.5', 'Infinity', '-Infinity', 'null', '[]',
  'true', '"5"', '1e9', '-1e9', '2 ** 53', '10n', '() => 1', 'new Number(3)'];
const keyNames = ['END', 'BACK', 'NUMPAD0', 'NUMPAD2', 'NUMPAD4', 'NUMPAD5', 'NUMPAD6', 'NUMPAD8'];
// texts a find looks for: found often, now and then, or never
const findTexts = ['END) = down', 'NUMPAD5', 'ped_create', 'frontend_sound', 'SPAWN', 'text_draw',
  'no line says this', '\u0000', '\u{1F600}'];

// One call drawn: {what, run}, where run gives the call's outcome as the page saw it, or null
// for a wait.
function draw(random, played) {
  const valid = (expression) => ({ expression, valid: true });
  const bad = (expression) => ({ expression, valid: false });
  switch (random.below(12)) {
    case 0: return valid('window.retinue.pause()');
    case 1: return valid('window.retinue.resume()');
    case 2: case 3:
      return random.chance(0.7) ? valid(`window.retinue.step(${random.from(-40, 80)})`) :
        bad(`window.retinue.step(${random.pick(hostile)})`);
    case 4: case 5:
      return random.chance(0.7) ? valid(`window.retinue.seek(${random.from(0, played + 20)})`) :
        bad(`window.retinue.seek(${random.pick([...hostile.filter((h) => h !== '1e9'), '-1', 'undefined'])})`);
    case 6: case 7:
      return random.chance(0.9) ?
        valid(`window.retinue.key(${JSON.stringify(random.pick(keyNames))}, ${random.chance(0.5)})`) :
        bad(`window.retinue.key(${random.pick(['"NUMPAD11"', '5', 'null'])}, true)`);
    case 8: return { wait: random.from(0, 400) };
    case 9: return { cancel: random.from(500, 3000), after: random.from(0, 300) };
    case 10:
      return random.pick([valid('window.retinue.link()'), valid('window.retinue.scenario()'),
        valid('window.retinue.frame()'), bad('window.retinue.replayDriven(null)'),
        bad('window.retinue.replayDriven("end 100", "")'), bad('window.retinue.seek(Symbol())'),
        valid('window.retinue.marks()'),
        valid(`window.retinue.find(${JSON.stringify(random.pick(findTexts))}, ` +
              `${random.from(-1, played + 20)}, ${random.pick([1, -1])})`),
        bad(`window.retinue.find(${random.pick(['""', '5', 'null', '"a".repeat(65537)'])})`),
        bad(`window.retinue.find("END", ${random.pick(hostile.filter((h) => h !== '1e9'))})`),
        bad(`window.retinue.find("END", 0, ${random.pick(['0', '2', '"1"', 'NaN', 'null'])})`)]);
    default:
      return random.chance(0.15) ? { fail: 'trap' } : { wait: random.from(0, 200) };
  }
}

// What `expression` came to in the page: resolved, or rejected with the error's name.
const outcome = (expression) => page.evaluate(`(() => {
  let promise;
  try {
    promise = Promise.resolve(${expression});
  } catch (e) {
    return { thrown: String(e) };
  }
  return promise.then(() => ({ resolved: true }), (e) => ({ rejected: e.name, message: e.message }));
})()`);

// The frame shown and the status line: a frame of those played, or none yet, as while the
// module loads afresh.
const look = () => page.evaluate(() => {
  const status = document.getElementById('status').textContent;
  const [, frame, played] = status.match(/frame (\d+) of (\d+) played/) ||
    (/: no frame played yet$|^Loading/.test(status) ? [, -1, 0] : []);
  return {
    frame: window.retinue.frame(),
    status: document.getElementById('status').textContent,
    statusFrame: Number(frame),
    played: Number(played),
    paused: document.getElementById('pause').textContent === 'Resume',
    notice: document.getElementById('notice').textContent,
  };
});

for (const seed of seeds) {
  test(`swarm seed ${seed}`, async () => {
    console.log(`# swarm seed ${seed}: rerun with RETINUE_SWARM_SEED=${seed}`);
    const random = generator(seed);
    const drawn = [];
    const fail = (why) => assert.fail(`seed ${seed}, call ${drawn.length}: ${why}\n` +
      `the calls drawn:\n  ${drawn.join('\n  ')}`);
    await page.click('#live');
    await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Playing'));
    // a failure is on its way, until the page has said it twice, as it fails and once loaded
    // afresh: meanwhile a verb may reject with it
    let armed = false;
    const afresh = () => page.evaluate(() => window.swarmAfresh);
    await page.evaluate(() => {
      window.swarmAfresh = 0;
      new MutationObserver(() => {
        if (document.getElementById('notice').textContent.includes('loaded afresh')) ++window.swarmAfresh;
      }).observe(document.getElementById('notice'), { childList: true, characterData: true, subtree: true });
    });
    let state = await look();
    for (let n = 0; n < calls; ++n) {
      const call = draw(random, Math.max(0, state.played));
      if (call.wait !== undefined) {
        drawn.push(`wait ${call.wait} ms`);
        await page.waitForTimeout(call.wait);
      } else if (call.cancel !== undefined) {
        drawn.push(`step(${call.cancel}), Escape after ${call.after} ms`);
        await page.evaluate((count) => {
          window.swarmStep = window.retinue.step(count).then(() => ({ resolved: true }),
            (e) => ({ rejected: e.name, message: e.message }));
        }, call.cancel);
        await page.waitForTimeout(call.after);
        await page.keyboard.press('Escape');
        const ended = await page.evaluate(() => window.swarmStep);
        if (!ended.resolved && !(armed && ended.rejected === 'ModuleFailure')) fail(JSON.stringify(ended));
      } else if (call.fail) {
        drawn.push(`failNextFrame('${call.fail}')`);
        // counted as it is armed: in live play the failure may come before another look
        armed = await page.evaluate(async (how) => {
          await window.retinue.failNextFrame(how);
          return window.swarmAfresh + 2;
        }, call.fail);
      } else {
        drawn.push(call.expression.replace('window.retinue.', ''));
        const ended = await outcome(call.expression);
        if (ended.thrown) fail(`threw at once: ${ended.thrown}`);
        if (armed && ended.rejected === 'ModuleFailure') {
          // the failure came in this call's frames
        } else if (call.valid && !ended.resolved) {
          fail(`rejected: ${ended.rejected}: ${ended.message}`);
        } else if (!call.valid && !['TypeError', 'RangeError'].includes(ended.rejected)) {
          fail(`not refused: ${JSON.stringify(ended)}`);
        }
      }
      if (errors.length) fail(`thrown in the page: ${errors.join('; ')}`);
      state = await look();
      if (armed && (await afresh()) >= armed) armed = false;
      if (Number.isNaN(state.statusFrame)) fail(`a status line without its frame: '${state.status}'`);
      if (state.frame < 0 && state.statusFrame >= 0) fail(`no frame shown: '${state.status}'`);
      if (state.paused) {
        if (state.statusFrame !== state.frame) fail(`'${state.status}' with frame ${state.frame} shown`);
        if (state.frame >= state.played) fail(`frame ${state.frame} of ${state.played} played`);
      } else if (state.frame < state.statusFrame) {
        fail(`'${state.status}' ahead of frame ${state.frame} shown`);
      }
    }
    if (armed) {
      // the failure comes in the next frame run
      await outcome('window.retinue.resume()');
      await page.waitForFunction((n) => window.swarmAfresh >= n, armed);
    }

    await page.evaluate(() => window.retinue.pause());
    const text = await page.evaluate(() => window.retinue.scenario());
    const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download-trace')]);
    assert.equal(file.suggestedFilename(), 'play.jsonl', 'the trace kept is whole');
    writeFileSync(join(work, 'play.keys'), text);
    const run = spawnSync(linuxHost, ['run', join(work, 'play.keys'), '--trace', join(work, 'run.jsonl')],
      { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    if (!readFileSync(join(work, 'run.jsonl')).equals(await downloadedBytes(file))) {
      fail('retinue-host run traces the saved scenario otherwise than the page did');
    }
  });
}
