// The page: the module's session on a canvas, the keyboard and the on-screen keypad as the
// game's keys, the frame's calls and the world beside it, replays and downloads, and a debugger's
// verbs: pause, step, seek, save and share. It runs one frame of the host per animation frame;
// window.retinue is what its buttons, the browser tests and the benchmark drive.
'use strict';

(() => {
  const data = window.retinueData;  // data.js: bundled scenarios, the faces' ascents

  // ---- keys: what the keyboard sends, by event.code, as the game's keys by the names the
  // emulated host gives them; the module turns a name into its virtual-key code
  const keyOfCode = {
    ArrowUp: 'NUMPAD8', ArrowDown: 'NUMPAD2', ArrowLeft: 'NUMPAD4', ArrowRight: 'NUMPAD6',
    Enter: 'NUMPAD5', NumpadEnter: 'NUMPAD5',
    End: 'END', Backspace: 'BACK', Digit0: 'NUMPAD0',
  };
  // the keypad sends its digits' codes whether Num Lock is on or off
  for (let d = 0; d <= 9; ++d) keyOfCode['Numpad' + d] = 'NUMPAD' + d;

  // ---- the screen: drawn as the PNG pictures are (picture/picture.h)
  const backdrop = 'rgb(58, 66, 82)';
  const faces = ['"retinue sans"', '"retinue script"'];
  const ascents = [data.ascent.sans, data.ascent.script];

  const canvas = document.getElementById('screen');
  const ctx = canvas.getContext('2d', { alpha: false });
  // over the screen: where the call picked in the list draws
  const overlay = document.getElementById('overlay');
  const overlayCtx = overlay.getContext('2d');

  function rgba(r, g, b, a) {
    return `rgba(${r}, ${g}, ${b}, ${a / 255})`;
  }

  // Fits the canvas's pixels to its box, so the screen is sharp at any size.
  function fitCanvas() {
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(box.width * ratio));
    const h = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = overlay.width = w;
      canvas.height = overlay.height = h;
      drawn = null;
      showPlace();
    }
  }

  let drawn = null;  // the screen text last drawn
  function drawScreen(text) {
    if (text === drawn) return;
    drawn = text;
    const screen = JSON.parse(text);
    const W = screen.width, H = screen.height;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.fillStyle = backdrop;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    if (!(W > 0 && H > 0)) return;
    ctx.setTransform(canvas.width / W, 0, 0, canvas.height / H, 0, 0);
    const finite = (list) => list.every((v) => typeof v === 'number' && Number.isFinite(v));
    // rectangles first, in the order drawn; the game lays every text over them
    for (const d of screen.draws) {
      if (d[0] !== 0) continue;
      const [, x, y, w, h, r, g, b, a] = d;
      if (!finite([x, y, w, h]) || !(w > 0 && h > 0)) continue;
      ctx.fillStyle = rgba(r, g, b, a);
      ctx.fillRect((x - w / 2) * W, (y - h / 2) * H, w * W, h * H);
    }
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    for (const d of screen.draws) {
      if (d[0] !== 1) continue;
      const [, x, y, , scale, , r, g, b, a, text] = d;
      if (!finite([x, y, scale])) continue;
      const place = textPlace(d, W, H);
      if (!place) continue;
      ctx.fillStyle = rgba(r, g, b, a);
      ctx.fillText(text, place.left, place.baseline);
    }
  }

  // Where a text draw lies on a W x H screen, in its pixels, with ctx's font set to its face and
  // size; null when it draws nothing.
  function textPlace(d, W, H) {
    const [, x, y, font, scale, centre, , , , , text] = d;
    const size = 0.05 * scale * H;  // the emulated character height
    if (!(size > 0)) return null;
    const face = font === 1 ? 1 : 0;
    ctx.font = `${size}px ${faces[face]}`;
    const width = ctx.measureText(text).width;
    const left = centre ? x * W - width / 2 : x * W;
    // the text's top is at its position, its baseline the face's ascent below
    return { left, top: y * H, width, height: size * (ascents[face] + 0.25),
      baseline: y * H + ascents[face] * size };
  }

  // ---- the world panel
  const panel = document.getElementById('panel');
  const worldNote = document.getElementById('world-note');
  const faultBox = document.getElementById('faults');

  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // The view of the world as the emulated host words it (record/world_view.h): the page lays it
  // out and words none of it. Its no-break spaces keep a name with its value, as in the terminal.
  // Paused on a frame, what the frame changed is marked: the view before it comes with the view
  // after, line for line and ped for ped.
  function showPanel(json) {
    const { world: w, before, faults } = JSON.parse(json);
    const was = playing ? null : before;
    const mark = (className, now, then) =>
      was && now !== then ? `${className} changed`.trim() : className;
    const out = ['acting', 'player', 'members'].map((key) =>
      element('p', mark('', w[key], was && was[key]), w[key]));
    const peds = new Map(was ? was.peds.map((ped) => [ped.handle, ped]) : []);
    for (const ped of w.peds) {  // newest first
      const then = peds.get(ped.handle);
      peds.delete(ped.handle);
      const box = element('div', (ped.marked ? 'ped marked' : 'ped') + (was && !then ? ' new' : ''));
      const title = element('h3', mark('', ped.title, then ? then.title : ped.title), ped.title);
      if (ped.marked) title.prepend(element('span', 'mark', w.mark + ' '));
      box.append(title);
      for (const [name, line] of Object.entries(ped.lines))
        box.append(element('p', mark(name, line, then ? then.lines[name] : line), line));
      out.push(box);
    }
    // what the frame took away
    for (const ped of peds.values()) out.push(element('div', 'gone', ped.title));
    panel.replaceChildren(...out);
    panel.classList.toggle('compared', Boolean(was));
    worldNote.hidden = !was;
    worldNote.textContent = panel.querySelector('.changed, .new, .gone') ?
      'Marked: what the frame shown changed.' : 'The frame shown changed none of this.';

    faultBox.hidden = faults.length === 0;
    faultBox.textContent = faults.length === 0 ? '' :
      'The emulated host caught the plug-in misbehaving:\n' + faults.join('\n');
  }

  // ---- the module and its session
  let M = null;
  let str = null;           // a NUL-terminated text of the module's as a string
  let session = null;       // {live, file, name, started, speed, driven}
  let panelVersion = -1;

  // ---- the trace, taken in pieces and each gzipped as it comes: with a menu open the plug-in
  // writes a megabyte and more of it a second, a fiftieth of that once gzipped. The page keeps
  // the newest traceBudget bytes of it, gzipped; the oldest pieces go first, a piece being whole
  // frames, so what is kept starts at a frame and runs on to the last.
  let traceBudget = 32e6;
  let trace = null;         // {pieces, size (gzipped), dropped, nextFrame, bytes (as written)}

  function freshTrace() {
    trace = { pieces: [], size: 0, dropped: false, nextFrame: 0, bytes: 0 };
  }

  function megabytes(bytes) {
    return `${+(bytes / 1e6).toFixed(1)} MB`;
  }

  // Takes what the trace has grown by since it was last taken, when it is at least `atLeast`.
  function takeTrace(atLeast) {
    const size = M._retinue_trace_size();
    if (size === 0 || size < atLeast) return null;
    const ptr = M._retinue_trace_data();
    const bytes = M.HEAPU8.slice(ptr, ptr + size);
    M._retinue_trace_taken();
    trace.bytes += size;
    return bytes;
  }

  function through(bytes, transform) {
    const writer = transform.writable.getWriter();
    writer.write(bytes);
    writer.close();
    return new Response(transform.readable);
  }

  function keepTrace(atLeast) {
    const kept = trace;
    const bytes = takeTrace(atLeast);
    if (!bytes) return;
    // taken between frames: the piece runs from the frame after the last piece (or the first
    // the trace holds, a link's) to the newest played. It counts once gzipped; until then it is
    // one of the few a frame or two takes to gzip.
    const piece = { firstFrame: Math.max(kept.nextFrame, M._retinue_trace_from()), size: 0 };
    kept.nextFrame = played();
    kept.pieces.push(piece);
    piece.gzip = through(bytes, new CompressionStream('gzip')).arrayBuffer().then((b) => {
      piece.size = b.byteLength;
      if (kept.pieces.includes(piece)) {
        kept.size += piece.size;
        while (kept.size > traceBudget && kept.pieces.length > 1) {
          kept.size -= kept.pieces.shift().size;
          kept.dropped = true;
        }
        if (kept.dropped && kept === trace) showTraceSize();
      }
      return new Uint8Array(b);
    });
  }

  // The frames the trace kept holds, the last being the newest played; null before the first.
  function traceFrames() {
    const last = played() - 1;
    if (last < 0) return null;
    const first = trace.pieces.length ? trace.pieces[0].firstFrame :
      Math.max(trace.nextFrame, M._retinue_trace_from());
    return { first, last };
  }

  // The trace kept, as it was written, and its name: NAME.jsonl when it is whole, else
  // NAME.frames-FIRST-LAST.jsonl, the frames it holds: the newest, or a link's from its frame on.
  // Gzipped, it is the pieces as they are kept, one gzip stream after another, which gzip -d and
  // retinue-host diff read through: NAME.jsonl.gz.
  async function traceDownload(gzipped = false) {
    keepTrace(0);
    // a piece still gzipping may drop older ones: name what is kept once they all count
    await Promise.all(trace.pieces.map((p) => p.gzip));
    const pieces = trace.pieces.slice();
    const frames = traceFrames();
    const parts = [];
    for (const zipped of await Promise.all(pieces.map((p) => p.gzip)))
      parts.push(gzipped ? zipped : await through(zipped, new DecompressionStream('gzip')).blob());
    const name = frames && frames.first > 0 ?
      `${session.name}.frames-${frames.first}-${frames.last}` : session.name;
    return gzipped ?
      { blob: new Blob(parts, { type: 'application/gzip' }), name: `${name}.jsonl.gz` } :
      { blob: new Blob(parts, { type: 'application/x-ndjson' }), name: `${name}.jsonl` };
  }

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

  const codes = new Map();  // key name -> virtual-key code, as the module's key table has it
  function vkOf(name) {
    if (!codes.has(name)) codes.set(name, withBytes(name, (ptr) => M._retinue_key_named(ptr)));
    return codes.get(name);
  }

  function sendKey(name, down) {
    const vk = vkOf(name);
    if (vk > 0) M._retinue_key(vk, down ? 1 : 0);
  }

  // ---- held keys: a game key is down while any key or button that sends it is
  const holders = new Map();  // key name -> set of what holds it

  function hold(name, by) {
    let set = holders.get(name);
    if (!set) holders.set(name, (set = new Set()));
    if (set.has(by)) return;
    set.add(by);
    if (set.size === 1) {
      sendKey(name, true);
      showHeld(name, true);
    }
  }

  function release(name, by) {
    const set = holders.get(name);
    if (!set || !set.delete(by)) return;
    if (set.size === 0) {
      sendKey(name, false);
      showHeld(name, false);
    }
  }

  function releaseAll() {
    for (const [name, set] of holders) {
      if (set.size && M) sendKey(name, false);
      set.clear();
      showHeld(name, false);
    }
  }

  const keypad = document.getElementById('keypad');
  const buttonOf = new Map();
  for (const button of keypad.querySelectorAll('button')) {
    const name = button.dataset.key;
    buttonOf.set(name, button);
    const by = 'button';
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      button.setPointerCapture(e.pointerId);
      if (M) hold(name, by);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
      button.addEventListener(type, () => { if (M) release(name, by); });
    button.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  function showHeld(name, held) {
    const button = buttonOf.get(name);
    if (button) button.classList.toggle('held', held);
  }

  window.addEventListener('keydown', (e) => {
    const name = keyOfCode[e.code];
    if (name === undefined || e.ctrlKey || e.altKey || e.metaKey || !M) return;
    if (e.target instanceof HTMLSelectElement || e.target instanceof HTMLInputElement) return;
    e.preventDefault();  // no scrolling, no going back a page
    hold(name, e.code);
  });
  window.addEventListener('keyup', (e) => {
    const name = keyOfCode[e.code];
    if (name === undefined || !M) return;
    release(name, e.code);
  });
  // a key let go while the page had no focus sends no release
  window.addEventListener('blur', () => { if (M) releaseAll(); });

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
    const item = element('li', line.kind + (line.faults || line.kind === 'fault' ? ' fault' : ''));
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
          const entry = element('li', call.fault ? 'fault' : '', call.text);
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

  // ---- playing, pausing, stepping and seeking: what the buttons, the keys and the tests call
  let playing = true;
  const stepMs = 16;  // live, a step starts the next frame this long after the last one began
  let pendingSeek = null;  // a frame the timeline was dragged to, reached at the next animation
  let onShown = [];        // what waits for the next animation frame's frame to be shown

  function nextShown() {
    return new Promise((resolve) => onShown.push(resolve));
  }

  // The time of a new frame of live play: the wall clock's, since play began or resumed.
  const liveNow = () =>
    (session.started === null ? 0 : Math.max(0, Math.floor(performance.now() - session.started)));

  function pause() {
    if (!M || session.driven) return Promise.resolve(M ? shown() : -1);
    if (playing) {
      playing = false;
      // the frame paused on shows its calls: one more frame, that keeps them, unless the last
      // run did, as a replay's last frame does
      if (!keptCallsOf(shown()) && !M._retinue_ended()) {
        M._retinue_keep_calls();
        M._retinue_frame(session.live ? liveNow() : 0);
      }
      showFrame();
    }
    return Promise.resolve(shown());
  }

  // Whether the module holds the calls of `frame`.
  function keptCallsOf(frame) {
    const text = str(M._retinue_calls());
    return text.startsWith(`{"frame":${frame},`);
  }

  function resume() {
    if (!M || session.driven) return Promise.resolve(M ? shown() : -1);
    if (!playing) {
      if (session.live) {
        // live play goes on from the newest frame played
        if (!newest()) goTo(played() - 1);
        session.started = performance.now() - M._retinue_elapsed();
      } else {
        session.started = performance.now() - M._retinue_elapsed() / (session.speed || 1);
      }
      playing = true;
      panelVersion = -1;  // no marks of a frame's changes while playing
      showStatus(Infinity);
    }
    return nextShown().then(() => shown());
  }

  // Shows frame `frame` of what was played; leaving the newest frame of live play lets go of
  // every key held there, as the frames after it are what was played.
  function goTo(frame) {
    const target = Math.max(0, Math.min(Math.trunc(frame), played() - 1));
    if (session.live && newest() && target < shown()) releaseAll();
    M._retinue_seek(target);
    showFrame();
  }

  function seek(frame) {
    if (!M || session.driven) return Promise.resolve(M ? shown() : -1);
    playing = false;
    pendingSeek = null;
    goTo(Number(frame) || 0);
    return Promise.resolve(shown());
  }

  function step(n = 1) {
    if (!M || session.driven) return Promise.resolve(M ? shown() : -1);
    n = Math.trunc(Number(n));
    playing = false;
    pendingSeek = null;
    const target = shown() + n;
    if (n <= 0 || target < played()) {
      goTo(target);
    } else {
      // past the newest frame: live play runs new frames, a step apart; a replay runs on
      if (!newest()) goTo(played() - 1);
      for (let at = shown(); at < target && !M._retinue_ended(); ++at) {
        if (at === target - 1) M._retinue_keep_calls();
        M._retinue_frame(session.live ? M._retinue_elapsed() + stepMs - 1 : 0);
      }
      keepTrace(0);
      showFrame();
    }
    return Promise.resolve(shown());
  }

  pauseButton.addEventListener('click', () => (playing ? pause() : resume()));
  document.getElementById('step').addEventListener('click', () => step(1));
  document.getElementById('step-back').addEventListener('click', () => step(-1));
  // dragged, the timeline seeks once an animation frame, to where it is then
  timeline.addEventListener('input', () => {
    if (!M || session.driven) return;
    playing = false;
    pendingSeek = Number(timeline.value);
  });

  // Space pauses and resumes, , and . step back and forward: no game key is one of them
  const stepKeys = { Comma: -1, Period: 1 };
  window.addEventListener('keydown', (e) => {
    if (!M || e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.target instanceof HTMLSelectElement || e.target instanceof HTMLInputElement) return;
    if (e.code === 'Space') {
      e.preventDefault();
      if (!e.repeat) (playing ? pause() : resume());
    } else if (e.code in stepKeys) {
      e.preventDefault();
      step(stepKeys[e.code] * (e.shiftKey ? 10 : 1));
    }
  });
  // a button with the focus would take the Space's release as a click
  window.addEventListener('keyup', (e) => { if (e.code === 'Space') e.preventDefault(); });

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

  // ---- what was played, as a scenario and as a link
  const scenario = () => str(M._retinue_scenario());
  // its bytes as they are, a replay's file as it was loaded
  function scenarioBytes() {
    const ptr = M._retinue_scenario();
    return M.HEAPU8.slice(ptr, ptr + M._retinue_scenario_size());
  }
  // the name a saved scenario goes by, and a link's: the replay's file, or play.keys
  const scenarioName = () => (session.live ? `${session.name}.keys` : session.file);

  document.getElementById('save-scenario').addEventListener('click', () => {
    if (!M) return;
    download(new Blob([scenarioBytes()], { type: 'text/plain' }), scenarioName());
  });

  // The link carries the scenario deflated, in base64 for a URL, after the '#', with the frame
  // shown and the scenario's name: #frame=N&name=NAME&keys=DATA.
  function base64url(bytes) {
    const parts = [];
    for (let i = 0; i < bytes.length; i += 0x8000)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    return btoa(parts.join('')).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  function fromBase64url(text) {
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  async function link() {
    if (!M) return '';
    const zipped = await through(scenarioBytes(),
      new CompressionStream('deflate-raw')).arrayBuffer();
    const where = new URLSearchParams({ frame: String(Math.max(0, shown())), name: scenarioName() });
    return `${location.href.replace(/#.*$/, '')}#${where}&keys=${base64url(new Uint8Array(zipped))}`;
  }

  const linkField = document.getElementById('link');
  document.getElementById('share').addEventListener('click', async () => {
    if (!M) return;
    const address = await link();
    linkField.value = address;
    linkField.hidden = false;
    linkField.select();
    say('');
    try {
      await navigator.clipboard.writeText(address);
      say(`The link, ${(address.length / 1000).toFixed(1)} KB, is copied.`);
    } catch (e) {
      // from file:// a browser may keep the clipboard to itself: the field holds the link
    }
  });

  // Opens the link in `hash`, if it carries a scenario: replays it to the frame it was shared at,
  // traced, and pauses there. A scenario that isn't one is refused with run's line.
  async function openLink(hash) {
    const where = new URLSearchParams(hash.replace(/^#/, ''));
    if (!where.has('keys')) return;
    const name = where.get('name') || 'link.keys';
    let bytes;
    try {
      bytes = new Uint8Array(await through(fromBase64url(where.get('keys')),
        new DecompressionStream('deflate-raw')).arrayBuffer());
    } catch (e) {
      say(`Not replayed: ${name}: the link's scenario is damaged and can't be unpacked`);
      return;
    }
    if (!replayOrSay(bytes, name)) return;
    // the frames before the one shared run untraced, as a seek runs them: a ten-minute session
    // opens in a second, where tracing and gzipping its gigabyte of trace took twenty
    playing = false;
    M._retinue_open_at(Math.max(0, Math.trunc(Number(where.get('frame'))) || 0));
    keepTrace(0);
    showFrame();
  }
  window.addEventListener('hashchange', () => { if (M) openLink(location.hash); });

  // ---- start
  window.retinue = {
    // Resolves once the module and the faces have loaded and live play has begun.
    ready: Promise.all([
      loadRetinue(),
      document.fonts.load(`20px ${faces[0]}`),
      document.fonts.load(`20px ${faces[1]}`),
    ]).then(([module]) => {
      M = module;
      str = (ptr) => M.UTF8ToString(ptr);
      startLive();
      requestAnimationFrame(animationFrame);
      return openLink(location.hash);
    }),
    // The debugger's verbs, which the page's buttons and keys call. Each of pause, resume, step
    // and seek resolves to the number of the frame shown once it is shown.
    pause,
    resume,
    // n frames forward, or back when n is negative.
    step,
    // Frame `frame` of what was played since the last fresh load.
    seek,
    // The number of the frame shown, at once; -1 before the first.
    frame: () => (M ? shown() : -1),
    // What was played since the last fresh load, as a .keys file's text.
    scenario,
    // Resolves to the address that opens this page on the frame shown.
    link,
    // The rest is for the tests, the benchmark and the screenshot.
    // The calls of the frame listed, as the module gives them.
    calls: () => JSON.parse(str(M._retinue_calls()) || 'null'),
    // Starts a replay that the caller runs itself: the page's own loop leaves it alone.
    // `scenario` is the file's bytes (a Uint8Array) or a text.
    replayDriven(scenario, name) {
      const error = startReplay(scenario, name, 1);
      if (!error) session.driven = true;
      return error;
    },
    // Runs the driven replay until `bytes` of trace wait or it ends. Resolves to the trace not
    // yet taken, gzipped and in base64, and whether the replay has ended: a piece is a few
    // hundred kilobytes to carry out of the page, where the tour's whole trace is 71 MB.
    async tracePiece(bytes) {
      M._retinue_frames(1e9, bytes);
      const ended = M._retinue_ended() === 1;
      const piece = takeTrace(0);
      if (!piece) return { gzip: '', ended };
      const zipped = new Uint8Array(
        await through(piece, new CompressionStream('gzip')).arrayBuffer());
      const parts = [];
      for (let i = 0; i < zipped.length; i += 0x8000)
        parts.push(String.fromCharCode.apply(null, zipped.subarray(i, i + 0x8000)));
      return { gzip: btoa(parts.join('')), ended };
    },
    // Live play that the caller runs itself, with retinue.key and retinue.frames.
    liveDriven() {
      startLive();
      session.driven = true;
    },
    // Hands the session back to the page's own loop (false), or takes it from it (true).
    drive(driven) {
      session.driven = driven;
      if (session.live) session.started = performance.now() - M._retinue_elapsed();
    },
    key: (name, down) => sendKey(name, down),
    // Runs `count` live frames, `stepMs` apart in virtual time; the time each took, in
    // milliseconds. The trace is let go, as the page takes it, but after the time is read.
    frames(count, stepMs) {
      const took = new Float64Array(count);
      let at = M._retinue_elapsed();
      for (let n = 0; n < count; ++n) {
        at += stepMs;
        const start = performance.now();
        M._retinue_frame(at);
        took[n] = performance.now() - start;
        M._retinue_trace_taken();
      }
      return Array.from(took);
    },
    // Watches the page's own loop for `ms`: the time between animation frames, and what the
    // page did in each (the host's frame, drawing, the panel, the trace), in milliseconds.
    async watchFrames(ms) {
      measured = { intervals: [], work: [] };
      await new Promise((resolve) => setTimeout(resolve, ms));
      const { intervals, work } = measured;
      measured = null;
      return { intervals, work };
    },
    // The view of the world that the panel lays out, and the plug-in's faults so far.
    view: () => JSON.parse(str(M._retinue_panel())).world,
    // How many bytes of gzipped trace the page keeps, from the next piece on.
    setTraceBudget(bytes) {
      traceBudget = bytes;
    },
    faults: () => JSON.parse(str(M._retinue_panel())).faults,
    screen: () => JSON.parse(str(M._retinue_screen())),
  };
})();
