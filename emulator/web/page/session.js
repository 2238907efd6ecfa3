// The session: the module, live play or a replay from a fresh load, the page's own loop of one
// host frame an animation frame, what it shows of the frame, and the controls that start one.

let M = null;
let str = null;           // a NUL-terminated text of the module's as a string
let session = null;       // {live, file, name, started, speed, driven}
let panelVersion = -1;

function fresh() {
  freshTrace();
  panelVersion = -1;
  drawn = null;
  releaseAll();
  freshFrames();
}

function startLive() {
  fresh();
  M._retinue_live(12345678);
  // the first frame, at virtual time 0, is the next animation frame
  session = { live: true, name: 'play', started: null };
}

// Returns null, or why the scenario is not one. `scenario` is the file's bytes, read as
// `retinue-host run` reads them, or a text of the page's own.
function startReplay(scenario, name, speed) {
  const ok = withBytes(scenario, (textPtr, size) =>
    withBytes(name, (namePtr) => M._retinue_replay(textPtr, size, namePtr)));
  if (!ok) return str(M._retinue_error());
  fresh();
  const file = name.replace(/^.*[\\/]/, '');  // as the status shows it
  const base = file.replace(/\.keys$/, '');  // as the downloads are named
  session = { live: false, file, name: base, started: performance.now(), speed };
  return null;
}

// Passes bytes, or a text as UTF-8, to the module as a NUL-terminated copy, for the length of
// `use`.
function withBytes(data, use) {
  const bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data;
  const ptr = M._malloc(bytes.length + 1);
  M.HEAPU8.set(bytes, ptr);
  M.HEAPU8[ptr + bytes.length] = 0;
  try {
    return use(ptr, bytes.length);
  } finally {
    M._free(ptr);
  }
}

// ---- frames
const status = document.getElementById('status');
const traceSize = document.getElementById('trace-size');
let lastStatus = 0;

function seconds(ms) {
  return (ms / 1000).toFixed(1) + ' s';
}

// The frame shown, and the frames played since the last fresh load, which seek reaches.
const shown = () => M._retinue_shown();
const played = () => M._retinue_played();
const newest = () => shown() === played() - 1;

function showStatus(now) {
  if (now - lastStatus < 100) return;
  lastStatus = now;
  const elapsed = M._retinue_elapsed();
  const ended = M._retinue_ended();
  const what = session.live ? (playing ? 'Playing' : 'Paused') :
    ended && newest() ? `Replayed ${session.file}:` :
      `${playing && !ended ? 'Replaying' : 'Paused on'} ${session.file}:`;
  status.textContent = `${what} frame ${shown()} of ${played()} played, ` +
    `${seconds(elapsed)} of virtual time, tick count ${M._retinue_tick()}` +
    (M._retinue_fault_count() ? `, ${M._retinue_fault_count()} faults` : '');
  showTraceSize();
  showTimeline();
}

function showTraceSize() {
  const made = `${megabytes(trace.bytes)} of trace so far`;
  const frames = traceFrames();
  const from = M._retinue_trace_from();
  traceSize.textContent = trace.dropped && frames ?
    `(${made}; the page keeps the newest ${megabytes(traceBudget)} of it gzipped: ` +
    `frames ${frames.first} to ${frames.last})` :
    from > 0 ? `(${made}, from frame ${from} on: the link ran the frames before it untraced)` :
      `(${made})`;
}

const timeline = document.getElementById('timeline');
const pauseButton = document.getElementById('pause');
function showTimeline() {
  timeline.max = String(Math.max(0, played() - 1));
  if (document.activeElement !== timeline || playing) timeline.value = String(shown());
  pauseButton.textContent = playing ? 'Pause' : 'Resume';
  // keys reach the plug-in at the newest frame of live play only
  keypad.classList.toggle('off', !session.live || !newest());
}

function show() {
  drawScreen(str(M._retinue_screen()));
  const version = M._retinue_panel_version();
  if (version !== panelVersion) {
    panelVersion = version;
    showPanel(str(M._retinue_panel()));
  }
}

// Everything about the frame shown, at once: after a pause, a step or a seek.
function showFrame() {
  panelVersion = -1;  // drawn while playing, the panel had no marks
  show();
  showCalls();
  lastStatus = 0;
  showStatus(performance.now());
}

let measured = null;  // {intervals, work}: what each animation frame took, while watched

function animationFrame(now) {
  const start = performance.now();
  fitCanvas();
  const listDue = now - listedAt >= listEveryMs;
  let kept = false;
  let still = false;
  if (session.driven) {
    // a test or the benchmark runs the frames and takes the trace
  } else if (pendingSeek !== null) {
    const frame = pendingSeek;
    pendingSeek = null;
    goTo(frame);
  } else if (!playing) {
    still = true;  // paused: the frame shown stays, drawn already unless the canvas changed
  } else if (session.live) {
    // the virtual clock follows the wall clock: this frame starts when it is shown
    if (session.started === null) session.started = now;
    if (listDue) M._retinue_keep_calls();
    M._retinue_frame(Math.max(0, Math.floor(now - session.started)));
    kept = listDue;
  } else if (!M._retinue_ended()) {
    if (session.speed === 0) {
      M._retinue_frames(1e9, 1 << 20);  // at most a megabyte of trace an animation frame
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
  }
  // a replay played to its end stands paused there
  if (playing && !session.live && M._retinue_ended() && newest()) playing = false;
  // the trace is taken in quarter megabytes: a bigger piece at once makes a frame stutter;
  // paused, or at a replay's end, the rest is taken, so the frames kept are said as they stand
  if (!session.driven) keepTrace(playing ? 1 << 18 : 0);
  if (!still || drawn === null) show();
  if (kept) showCalls();
  showStatus(now);
  if (measured) {
    if (measured.last !== undefined) measured.intervals.push(now - measured.last);
    measured.last = now;
    measured.work.push(performance.now() - start);
  }
  const waiting = onShown;
  onShown = [];
  for (const resolve of waiting) resolve();
  requestAnimationFrame(animationFrame);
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

// the controls act once the module has loaded
document.getElementById('live').addEventListener('click', () => {
  if (!M) return;
  notice.hidden = true;
  startLive();
});
document.getElementById('replay').addEventListener('click', () => {
  if (M) replayOrSay(data.scenarios[bundled.value], bundled.value);
});
document.getElementById('keys-file').addEventListener('change', async (e) => {
  const file = e.target.files[0];
  e.target.value = '';
  // its bytes as they are, as retinue-host run reads them: Blob.text() would decode them,
  // taking a UTF-16 file or stripping a second byte-order mark that run refuses
  if (file && M) replayOrSay(new Uint8Array(await file.arrayBuffer()), file.name);
});
speed.addEventListener('change', () => {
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
  document.getElementById(button).addEventListener('click', async () => {
    if (!M) return;
    const { blob, name } = await traceDownload(gzipped);
    download(blob, name);
  });
}
document.getElementById('download-world').addEventListener('click', () => {
  if (!M) return;
  download(new Blob([str(M._retinue_world())], { type: 'application/json' }),
           `${session.name}.world.json`);
});
