// What the Linux build's trace of a scenario says, as the page's tests hold the page to it: the
// frames whose trace calls a native, the frames a scenario presses its keys in, and a frame's
// calls as a sequence the page's list of calls gives too.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

// The trace `linuxHost` run writes of `scenario`, a file, into the folder `work`: its events,
// and each frame's start in virtual ms.
export function traceOf(linuxHost, scenario, work) {
  const trace = join(work, 'run.jsonl');
  const r = spawnSync(linuxHost, ['run', scenario, '--trace', trace], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`retinue-host run ${scenario}: status ${r.status}: ${r.stderr}`);
  const events = readFileSync(trace, 'utf8').trimEnd().split('\n').map((l) => JSON.parse(l));
  const frames = events.filter((e) => e.ev === 'frame');
  const starts = frames.map((e) => (e.tick - frames[0].tick) >>> 0);
  return { events, starts, last: frames.at(-1).frame };
}

// The frames whose trace calls a native whose name holds `text`, in any case.
export function callingFrames(events, text) {
  const want = text.toLowerCase();
  return [...new Set(events.filter((e) => e.ev === 'native' && e.name.toLowerCase().includes(want))
    .map((e) => e.frame))];
}

// The frames a key goes down in, by the scenario's key lines: the first frame that starts at or
// after the change, unless the key is down already.
export function pressedFrames(scenarioText, starts) {
  const changes = [];
  for (const line of scenarioText.split('\n')) {
    const m = line.match(/^at (\d+) (tap|down|up) (\w+)(?: (\d+))?/);
    if (!m) continue;
    const [, at, how, key, hold] = m;
    if (how !== 'up') changes.push({ ms: Number(at), key, down: true });
    const held = how === 'tap' ? Number(hold || 50) : 0;  // a tap holds its key 50 ms
    if (how !== 'down') changes.push({ ms: Number(at) + held, key, down: false });
  }
  changes.sort((a, b) => a.ms - b.ms);
  const down = new Map();
  const out = [];
  for (const c of changes) {
    if (c.down && !down.get(c.key)) {
      const frame = starts.findIndex((s) => s >= c.ms);
      if (frame >= 0) out.push(`${frame} ${c.key} pressed`);
    }
    down.set(c.key, c.down);
  }
  return out;
}

// The calls of a frame as a sequence both sides can give: each host call by kind, a native by
// its name, a key read by its key and answer, a wait by its time. listedCalls reads the page's
// list (retinue.calls()), tracedCalls the trace's events.
export function listedCalls(calls) {
  const out = [];
  for (const line of calls.lines) {
    if (line.kind === 'draw') out.push(...line.calls.map((c) => c.text.replace(/\(.*/s, '')));
    else if (line.kind === 'native') out.push(line.text.replace(/\(.*/s, ''));
    else if (line.kind === 'tick') out.push('tick');
    else if (line.kind === 'key') out.push(line.text.replace(/^GetAsyncKeyState\((.*)\) = (.*)$/, 'key $1 $2'));
    else if (line.kind === 'wait') out.push(line.text.replace(/^scriptWait\((.*)\)$/, 'wait $1'));
  }
  return out;
}
export function tracedCalls(events, frame) {
  const out = [];
  for (const e of events) {
    if (e.frame !== frame) continue;
    if (e.ev === 'native') out.push(e.name);
    else if (e.ev === 'tick') out.push('tick');
    else if (e.ev === 'key') out.push(`key ${e.vk} ${e.down ? 'down' : 'up'}`);
    else if (e.ev === 'wait') out.push(`wait ${e.ms}`);
  }
  return out;
}
