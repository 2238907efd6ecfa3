// The debugger: the frame's calls, listed and picked, and the verbs that pause, resume, step and
// seek through what was played, from the buttons, the timeline and their keys.

// ---- the frame's calls: listed as the module words them (record/frame_calls.h), a few times
// a second while playing, for the frame shown once paused
const listEveryMs = 250;
const callList = document.getElementById('calls');
const frameHead = document.getElementById('frame-head');
const frameKeys = document.getElementById('frame-keys');
const placed = document.getElementById('placed');
let listed = null;      // the calls listed, as JSON.parse gives them, with the screen they drew
let listedAt = -Infinity;
let unfolded = new Set();  // the lines of draws unfolded, by index, from frame to frame
let picked = null;         // {line, call}: the line picked, its draw shown on the screen

function freshFrames() {
  listed = null;
  listedAt = -Infinity;
  unfolded = new Set();
  picked = null;
  playing = true;
  callList.replaceChildren();
  frameHead.textContent = frameKeys.textContent = placed.textContent = '';
  showPlace();
}

function plural(n, one) {
  return `${n} ${one}${n === 1 ? '' : 's'}`;
}

function showCalls() {
  const text = str(M._retinue_calls());
  if (!text) return;
  const calls = JSON.parse(text);
  if (listed && listed.frame === calls.frame && listed.text === text) return;
  listed = calls;
  listed.text = text;
  listed.screen = JSON.parse(str(M._retinue_screen()));
  listedAt = performance.now();
  frameHead.textContent = `${calls.frame}, at ${seconds(calls.ms)}, tick count ${calls.tick}`;
  const { down, read } = calls.keys;
  frameKeys.textContent = `${plural(calls.calls, 'native call')}, ${calls.drawing} of them ` +
    `drawing${calls.faults ? `, ${plural(calls.faults, 'fault')}` : ''}. Keys down: ` +
    (down.length ? down.map((k) => `${k} (${read.includes(k) ? 'read' : 'not read'})`)
      .join(', ') : 'none') + `. Read: ${read.length ? read.join(', ') : 'none'}.`;
  callList.replaceChildren(...calls.lines.map((line, n) => callLine(line, n)));
  showPlace();
}

// A line of the list; the calls that made a draw fold under it.
function callLine(line, n) {
  const item = element('li', line.kind + (line.faults || line.kind === 'fault' ? ' fault' : '') +
    (line.found ? ' found' : ''));
  item.dataset.line = n;
  if (line.kind !== 'draw') {
    item.textContent = line.text;
  } else {
    const open = unfolded.has(n) || line.faults > 0;
    item.append(element('span', 'fold', open ? '\u25be ' : '\u25b8 '), line.text,
      element('span', 'count', ` ${plural(line.calls.length, 'call')}`));
    if (open) {
      const calls = element('ol');
      line.calls.forEach((call, c) => {
        const entry = element('li', [call.fault ? 'fault' : '', call.found ? 'found' : '']
          .join(' ').trim(), call.text);
        entry.dataset.call = c;
        calls.append(entry);
      });
      item.append(calls);
    }
  }
  if (picked && picked.line === n) {
    const at = picked.call === null ? item : item.querySelector(`li[data-call="${picked.call}"]`);
    (at || item).classList.add('picked');
  }
  return item;
}

callList.addEventListener('click', (e) => {
  const item = e.target.closest('li[data-line]');
  if (!item || !listed) return;
  const n = Number(item.dataset.line);
  const call = e.target.closest('li[data-call]');
  if (!call && listed.lines[n].kind === 'draw') {
    if (unfolded.has(n)) unfolded.delete(n); else unfolded.add(n);
  }
  picked = { line: n, call: call ? Number(call.dataset.call) : null };
  for (const was of callList.querySelectorAll('.picked')) was.classList.remove('picked');
  item.replaceWith(callLine(listed.lines[n], n));
  showPlace();
});

// Outlines on the screen where the line picked draws: its rectangle, or its text's place.
function showPlace() {
  overlayCtx.setTransform(1, 0, 0, 1, 0, 0);
  overlayCtx.clearRect(0, 0, overlay.width, overlay.height);
  const line = picked && listed && listed.lines[picked.line];
  if (!line) {
    placed.textContent = '';
    return;
  }
  const screen = listed.screen;
  const d = line.kind === 'draw' && line.draw >= 0 ? screen.draws[line.draw] : null;
  if (!d) {
    placed.textContent = line.kind === 'draw' ? 'These calls drew nothing.' :
      'This call draws nothing on the screen.';
    return;
  }
  const W = screen.width, H = screen.height;
  let box;
  if (d[0] === 0) {
    const [, x, y, w, h] = d;
    box = { left: (x - w / 2) * W, top: (y - h / 2) * H, width: w * W, height: h * H };
  } else {
    box = textPlace(d, W, H);
  }
  placed.textContent = `Outlined on the screen: ${line.text}.`;
  if (!box) return;
  const sx = overlay.width / W, sy = overlay.height / H;
  const width = Math.max(2, 2 * (window.devicePixelRatio || 1));
  overlayCtx.fillStyle = 'rgba(0, 229, 255, 0.18)';
  overlayCtx.strokeStyle = '#00e5ff';
  overlayCtx.lineWidth = width;
  overlayCtx.fillRect(box.left * sx, box.top * sy, box.width * sx, box.height * sy);
  overlayCtx.strokeRect(box.left * sx - width / 2, box.top * sy - width / 2,
    box.width * sx + width, box.height * sy + width);
}

// ---- playing, pausing, stepping and seeking: what the buttons, the keys and the tests call.
// Each runs once the module is usable, as long work (work.js), the newest cancelling the one
// before, and resolves to the frame shown.
let playing = true;
const stepMs = 16;  // live, a step starts the next frame this long after the last one began
let pendingSeek = null;  // a frame the timeline was dragged to, reached at the next animation
const onShown = [];      // what waits for the next animation frame's frame to be shown

function nextShown() {
  return new Promise((resolve) => onShown.push(resolve));
}

// The time of a new frame of live play: the wall clock's, since play began or resumed.
const liveNow = () =>
  (session.started === null ? 0 : Math.max(0, Math.floor(performance.now() - session.started)));

function pause() {
  return exclusive(() => {
    if (session.driven) return shown();
    stopPlaying();
    return shown();
  });
}

// Stops playing, on a frame shown with its calls: one more frame, that keeps them, unless the
// last run did, as a replay's last frame does.
function stopPlaying() {
  if (!playing) return;
  playing = false;
  if (!keptCallsOf(reached()) && !M._retinue_ended()) {
    M._retinue_keep_calls();
    M._retinue_frame(session.live ? liveNow() : 0);
  }
  showFrame();
}

// Whether the module holds the calls of `frame`.
function keptCallsOf(frame) {
  const text = str(M._retinue_calls());
  return text.startsWith(`{"frame":${frame},`);
}

// Resolves once the frame after resuming is shown: the work of resuming is done by then, so the
// page's own loop runs that frame.
async function resume() {
  const resumed = await exclusive(async (me) => {
    if (session.driven) return false;
    if (!playing) {
      // live play goes on from the newest frame played
      if (session.live && !newest()) await goTo(me, played() - 1);
      if (me.cancelled) return false;
      const pace = session.live ? 1 : session.speed || 1;
      session.started = performance.now() - M._retinue_elapsed() / pace;
      playing = true;
      panelVersion = -1;  // no marks of a frame's changes while playing
      showStatus();
    }
    return true;
  });
  if (resumed) await nextShown();
  return shown();
}

// Shows frame `frame` of what was played, as long work; `onward`, frames past the newest are
// played anew. Leaving the newest frame of live play lets go of every key held there, as the
// frames after it are what was played.
async function goTo(me, frame, onward = false) {
  const target = onward ? frame : Math.max(0, Math.min(frame, played() - 1));
  if (session.live && newest() && target < reached()) releaseAll();
  M._retinue_go(target, onward ? 1 : 0, stepMs);
  await runWork(me, onward ? `stepping to frame ${target}` : `seeking to frame ${target}`);
}

// Frame `frame` of what was played since the last fresh load; past the newest, the newest.
function seek(frame) {
  return exclusive(async (me) => {
    if (session.driven) return shown();
    playing = false;
    pendingSeek = null;
    await goTo(me, frame);
    return shown();
  });
}

// `n` frames forward, or back when negative: past the newest, live play runs new frames a step
// apart and a replay runs on, to its end.
function step(n) {
  return exclusive(async (me) => {
    if (session.driven) return shown();
    playing = false;
    pendingSeek = null;
    const target = shown() + n;
    if (n <= 0 || target < played()) await goTo(me, Math.max(0, target));
    else await goTo(me, target, true);
    return shown();
  });
}

on(pauseButton, 'click', () => (playing ? pause() : resume()));
on(document.getElementById('step'), 'click', () => step(1));
on(document.getElementById('step-back'), 'click', () => step(-1));
// dragged, the timeline seeks once an animation frame, to where it is then, and keeps where it
// is dragged to until let go
let dragging = false;
timeline.addEventListener('pointerdown', () => { dragging = true; });
for (const type of ['pointerup', 'pointercancel']) {
  window.addEventListener(type, () => { dragging = false; });
}
on(timeline, 'input', () => {
  if (!M || session.driven) return;
  playing = false;
  pendingSeek = Number(timeline.value);
});

// Space pauses and resumes, , and . step back and forward: no game key is one of them. They
// reach the page from the timeline too, whose own keys are its arrows, Home and End.
const stepKeys = { Comma: -1, Period: 1 };
const typedIn = (target) => target instanceof HTMLSelectElement ||
  (target instanceof HTMLInputElement && target.type !== 'range');
on(window, 'keydown', (e) => {
  if (!M || e.ctrlKey || e.altKey || e.metaKey || typedIn(e.target)) return undefined;
  if (e.code === 'Space') {
    e.preventDefault();
    if (!e.repeat) return playing ? pause() : resume();
  } else if (e.code in stepKeys) {
    e.preventDefault();
    return step(stepKeys[e.code] * (e.shiftKey ? 10 : 1));
  }
  return undefined;
});
// a button with the focus would take the Space's release as a click
window.addEventListener('keyup', (e) => { if (e.code === 'Space') e.preventDefault(); });
