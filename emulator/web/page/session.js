// The session: live play or a replay from a fresh load of the plug-in, the page's own loop of one
// host frame an animation frame, what it shows of the frame, and the controls that start one.

let session = null;       // {live, file, name, started, speed, driven, fastFrom}
let panelVersion = -1;

// Once the module has loaded the plug-in afresh: nothing played yet is shown.
function fresh() {
  freshTrace();
  lastStatus = 0;
  panelVersion = -1;
  releaseAll();
  freshFrames();
  freshMarks();
  showFindNote('');
  show();
}

function startLive() {
  M._retinue_live(12345678);
  fresh();
  // the first frame, at virtual time 0, is the next animation frame
  session = { live: true, name: 'play', started: null };
  showStatus();
}

// The name of the file at `path`, as given.
const fileOf = (path) => path.replace(/^.*[\\/]/, '');

// Returns null, or why the scenario is not one. `scenario` is the file's bytes, read as
// `retinue-host run` reads them, or a text of the page's own; `name` names a file, and is
// shown as visibleName words it.
function startReplay(scenario, name, speed) {
  const bytes = typeof scenario === 'string' ? new TextEncoder().encode(scenario) : scenario;
  const shownName = visibleName(name);
  if (bytes.length > limits.scenarioBytes.value) return limits.scenarioBytes.refusal(shownName);
  const ok = withBytes(bytes, (textPtr, size) =>
    withBytes(shownName, (namePtr) => M._retinue_replay(textPtr, size, namePtr)));
  if (!ok) return str(M._retinue_error());
  fresh();
  const file = visibleName(fileOf(name));
  const base = file.replace(/\.keys$/, '');  // as the downloads are named
  const started = performance.now();
  session = { live: false, file, name: base, started, speed, fastFrom: started };
  showStatus();
  return null;
}

// Whether a replay runs as fast as it runs, which Escape pauses as it does long work.
const fastReplay = () => session && !session.live && !session.driven && playing &&
  session.speed === 0 && !M._retinue_ended();

// ---- frames
const status = document.getElementById('status');
const traceSize = document.getElementById('trace-size');
let lastStatus = 0;

function seconds(ms) {
  return (ms / 1000).toFixed(1) + ' s';
}

// What the page shows: the frame drawn on the screen, and the session as it stood then, which
// the status, the timeline and window.retinue say. Long work runs other frames in the module
// meanwhile; the page goes on showing this one until the work shows the frame it ends on, so
// between any two of the page's tasks they all name one frame.
let view = null;  // {frame, played, elapsed, tick, faults, ended}

// The frame shown, -1 before the first; the module's frames played since the last fresh load,
// which seek reaches, and the frame it stands on, which long work moves.
const shown = () => (view ? view.frame : -1);
const played = () => M._retinue_played();
const reached = () => M._retinue_shown();
const newest = () => reached() === played() - 1;

// The status line, at most ten times a second, unless `now` is 0.
function showStatus(now = 0) {
  if (now && now - lastStatus < 100) return;
  lastStatus = now;
  const { frame, played: count, elapsed, tick, faults, ended } = view;
  const last = frame === count - 1;
  const what = session.live ? (playing ? 'Playing' : 'Paused') :
    ended && last ? `Replayed ${session.file}:` :
      `${playing && !ended ? 'Replaying' : 'Paused on'} ${session.file}:`;
  setText(status, count === 0 ? `${what.replace(/:$/, '')}: no frame played yet` :
    `${what} frame ${frame} of ${count} played, ` +
    `${seconds(elapsed)} of virtual time, tick count ${tick}` +
    (faults ? `, ${faults} faults` : ''));
  showTraceSize();
  showTimeline(last);
}

function showTraceSize() {
  const made = `${megabytes(trace.bytes)} of trace so far`;
  const frames = traceFrames();
  const from = M._retinue_trace_from();
  setText(traceSize, trace.dropped && frames ?
    `(${made}; the page keeps the newest ${megabytes(traceBudget)} of it gzipped: ` +
    `frames ${frames.first} to ${frames.last})` :
    from > 0 ? `(${made}, from frame ${from} on: the link ran the frames before it untraced)` :
      `(${made})`);
}

const timeline = document.getElementById('timeline');
const pauseButton = document.getElementById('pause');
function showTimeline(last) {
  const max = String(Math.max(0, view.played - 1));
  if (timeline.max !== max) timeline.max = max;
  const value = String(Math.max(0, view.frame));
  if ((!dragging || playing) && timeline.value !== value) timeline.value = value;
  setText(pauseButton, playing ? 'Pause' : 'Resume');
  // keys reach the plug-in at the newest frame of live play only
  keypad.classList.toggle('off', !session.live || !last);
}

// Shows the frame the module stands on: its screen, and its world when that may have changed.
function show() {
  drawScreen(str(M._retinue_screen()));
  view = {
    frame: reached(), played: played(), elapsed: M._retinue_elapsed(), tick: M._retinue_tick(),
    faults: M._retinue_fault_count(), ended: M._retinue_ended() === 1,
  };
  const version = M._retinue_panel_version();
  if (version !== panelVersion) {
    panelVersion = version;
    showPanel(str(M._retinue_panel()));
  }
}

// Everything about the frame the module stands on, at once: after a pause, a step or a seek.
function showFrame() {
  panelVersion = -1;  // drawn while playing, the panel had no marks
  show();
  showCalls();
  showStatus();
}

let measured = null;  // {intervals, work}: what each animation frame took, while watched

function animationFrame(now) {
  requestAnimationFrame(animationFrame);
  try {
    if (M && session) animate(now);
  } catch (e) {
    ignoreFailure(e);
  } finally {
    for (const resolve of onShown.splice(0)) resolve();
  }
}

function animate(now) {
  const start = performance.now();
  fitCanvas();
  const listDue = now - listedAt >= listEveryMs;
  let kept = false;
  let ran = false;  // frames were run, to be shown
  if (session.driven) {
    // a test or the benchmark runs the frames and takes the trace
  } else if (pendingSeek !== null) {
    const frame = pendingSeek;
    pendingSeek = null;
    quietly(() => seek(frame));
  } else if (work || !playing) {
    // long work runs the frames, and shows its progress: the screen and the status stay on the
    // frame shown as it began, until it shows the frame it ends on; paused, the frame stays
  } else if (session.live) {
    // the virtual clock follows the wall clock: this frame starts when it is shown
    if (session.started === null) session.started = now;
    if (listDue) M._retinue_keep_calls();
    M._retinue_frame(Math.max(0, Math.floor(now - session.started)));
    kept = listDue;
    ran = true;
  } else if (!M._retinue_ended()) {
    if (session.speed === 0) {
      // at most a megabyte of trace, or a slice of time, an animation frame, and none while
      // the trace taken waits to be gzipped
      while (trace.zipping <= zippingAtMost && !M._retinue_ended() &&
             M._retinue_trace_size() < 1 << 20 && performance.now() - start < sliceMs)
        M._retinue_frames(64, 1 << 20);
      if (now - session.fastFrom >= progressAfterMs) {
        showProgress(`replaying ${session.file} as fast as it runs`,
          M._retinue_elapsed() / Math.max(1, M._retinue_end_ms()));
      }
    } else {
      const due = (now - session.started) * session.speed;
      // a replay's frames keep their length; as many run as the clock has passed, up to a
      // second's worth, so a page that was hidden catches up without stalling
      for (let n = 0; n < 64 && M._retinue_elapsed() < due && !M._retinue_ended(); ++n)
        M._retinue_frame(0);
    }
    // the list shows the frame shown: the frame after the run keeps its calls, and a
    // replay's last frame keeps them anyway
    if (listDue && !M._retinue_ended()) {
      M._retinue_keep_calls();
      M._retinue_frame(0);
    }
    kept = listDue || M._retinue_ended();
    ran = true;
  }
  // a replay played to its end stands paused there
  if (playing && !session.live && M._retinue_ended() && newest()) playing = false;
  if (!work && !fastReplay()) {
    showProgress(null);
    session.fastFrom = now;
  }
  // the trace is taken in quarter megabytes: a bigger piece at once makes a frame stutter;
  // paused, or at a replay's end, the rest is taken, so the frames kept are said as they stand
  if (!session.driven && !work) keepTrace(playing ? 1 << 18 : 0);
  if (ran) show();
  if (kept) showCalls();
  if (!work) showStatus(now);
  takeMarks(now);
  if (measured) {
    if (measured.last !== undefined) measured.intervals.push(now - measured.last);
    measured.last = now;
    measured.work.push(performance.now() - start);
  }
}

// ---- controls
const bundled = document.getElementById('bundled');
for (const name of Object.keys(data.scenarios)) bundled.append(new Option(name, name));
bundled.value = 'tour.keys';
const speed = document.getElementById('speed');

const notice = document.getElementById('notice');

function replayOrSay(text, name) {
  const error = startReplay(text, name, Number(speed.value));
  say(error ? `Not replayed: ${error}` : '');
  return !error;
}

function say(text) {
  notice.hidden = !text;
  notice.textContent = text;
}

// the controls act once the module has loaded, each once the long work running has stopped
on(document.getElementById('live'), 'click', () => M && exclusive(() => {
  say('');
  startLive();
}));
on(document.getElementById('replay'), 'click', () =>
  M && exclusive(() => replayOrSay(data.scenarios[bundled.value], bundled.value)));
on(document.getElementById('keys-file'), 'change', async (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  if (!file || !M) return;
  // refused before it is read, as a file this large can't be a session's
  if (file.size > limits.scenarioBytes.value) {
    say(`Not replayed: ${limits.scenarioBytes.refusal(visibleName(file.name))}`);
    return;
  }
  // its bytes as they are, as retinue-host run reads them: Blob.text() would decode them,
  // taking a UTF-16 file or stripping a second byte-order mark that run refuses
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    say(`Not replayed: ${visibleName(file.name)}: cannot be read`);
    return;
  }
  await exclusive(() => replayOrSay(bytes, file.name));
});
on(speed, 'change', () => {
  if (!session || session.live) return;
  // keep the replay where it is, at the new pace
  session.speed = Number(speed.value);
  const s = session.speed || 1;
  session.started = performance.now() - M._retinue_elapsed() / s;
});

function download(blob, name) {
  const url = URL.createObjectURL(blob);
  const a = element('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}
for (const [button, gzipped] of [['download-trace', false], ['download-trace-gz', true]]) {
  on(document.getElementById(button), 'click', async () => {
    if (!M) return;
    const { blob, name } = await traceDownload(gzipped);
    download(blob, name);
  });
}
on(document.getElementById('download-world'), 'click', () => {
  if (!M) return;
  download(new Blob([str(M._retinue_world())], { type: 'application/json' }),
           `${session.name}.world.json`);
});
