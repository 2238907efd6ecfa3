// The page: the module's session on a canvas, the keyboard and the on-screen keypad as the
// game's keys, the world beside it, replays and downloads. It runs one frame of the host per
// animation frame; window.retinue is what the browser tests and the benchmark drive.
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
      canvas.width = w;
      canvas.height = h;
      drawn = null;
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
      const [, x, y, font, scale, centre, r, g, b, a, text] = d;
      if (!finite([x, y, scale])) continue;
      const size = 0.05 * scale * H;  // the emulated character height
      if (!(size > 0)) continue;
      const face = font === 1 ? 1 : 0;
      ctx.font = `${size}px ${faces[face]}`;
      let left = x * W;
      if (centre) left -= ctx.measureText(text).width / 2;
      ctx.fillStyle = rgba(r, g, b, a);
      ctx.fillText(text, left, y * H + ascents[face] * size);
    }
  }

  // ---- the world panel
  const panel = document.getElementById('panel');
  const faultBox = document.getElementById('faults');

  function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // The view of the world as the emulated host words it (record/world_view.h): the page lays it
  // out and words none of it. Its no-break spaces keep a name with its value, as in the terminal.
  function showPanel(json) {
    const { world: w, faults } = JSON.parse(json);
    const out = [w.acting, w.player, w.members].map((line) => element('p', '', line));
    for (const ped of w.peds) {  // newest first
      const box = element('div', ped.marked ? 'ped marked' : 'ped');
      const title = element('h3', '', ped.title);
      if (ped.marked) title.prepend(element('span', 'mark', w.mark + ' '));
      box.append(title);
      for (const [name, line] of Object.entries(ped.lines)) box.append(element('p', name, line));
      out.push(box);
    }
    panel.replaceChildren(...out);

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
    // taken between frames: the piece runs from the frame after the last piece to this one. It
    // counts once gzipped; until then it is one of the few a frame or two takes to gzip.
    const piece = { firstFrame: kept.nextFrame, size: 0 };
    kept.nextFrame = M._retinue_frame_number();
    kept.pieces.push(piece);
    piece.gzip = through(bytes, new CompressionStream('gzip')).arrayBuffer().then((b) => {
      piece.size = b.byteLength;
      if (kept.pieces.includes(piece)) {
        kept.size += piece.size;
        while (kept.size > traceBudget && kept.pieces.length > 1) {
          kept.size -= kept.pieces.shift().size;
          kept.dropped = true;
        }
      }
      return new Uint8Array(b);
    });
  }

  // The frames the trace kept holds, the last being the last run; null before the first.
  function traceFrames() {
    const last = M._retinue_frame_number() - 1;
    if (last < 0) return null;
    return { first: trace.pieces.length ? trace.pieces[0].firstFrame : trace.nextFrame, last };
  }

  // The trace kept, as it was written, and its name: NAME.jsonl when it is whole, else
  // NAME.frames-FIRST-LAST.jsonl, the frames it holds.
  async function traceDownload() {
    keepTrace(0);
    const { pieces, dropped } = trace;
    const frames = traceFrames();
    const parts = [];
    for (const zipped of await Promise.all(pieces.map((p) => p.gzip)))
      parts.push(await through(zipped, new DecompressionStream('gzip')).blob());
    const name = dropped && frames ? `${session.name}.frames-${frames.first}-${frames.last}`
      : session.name;
    return { blob: new Blob(parts, { type: 'application/x-ndjson' }), name: `${name}.jsonl` };
  }

  function fresh() {
    freshTrace();
    panelVersion = -1;
    drawn = null;
    releaseAll();
  }

  function startLive() {
    fresh();
    M._retinue_live(12345678);
    // the first frame, at virtual time 0, is the next animation frame
    session = { live: true, name: 'play', started: null };
    keypad.classList.remove('off');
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
    keypad.classList.add('off');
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

  function showStatus(now) {
    if (now - lastStatus < 100) return;
    lastStatus = now;
    const elapsed = M._retinue_elapsed();
    const what = session.live ? 'Playing' :
      M._retinue_ended() ? `Replayed ${session.file}:` : `Replaying ${session.file}:`;
    status.textContent = `${what} ${seconds(elapsed)} of virtual time, frame ` +
      `${M._retinue_frame_number()}, tick count ${M._retinue_tick()}` +
      (M._retinue_fault_count() ? `, ${M._retinue_fault_count()} faults` : '');
    const made = `${megabytes(trace.bytes)} of trace so far`;
    const frames = trace.dropped && traceFrames();
    traceSize.textContent = frames ?
      `(${made}; the page keeps the newest ${megabytes(traceBudget)} of it gzipped: ` +
      `frames ${frames.first} to ${frames.last})` : `(${made})`;
  }

  function show() {
    drawScreen(str(M._retinue_screen()));
    const version = M._retinue_panel_version();
    if (version !== panelVersion) {
      panelVersion = version;
      showPanel(str(M._retinue_panel()));
    }
  }

  let measured = null;  // {intervals, work}: what each animation frame took, while watched

  function animationFrame(now) {
    const start = performance.now();
    fitCanvas();
    if (session.driven) {
      // a test or the benchmark runs the frames and takes the trace
    } else if (session.live) {
      // the virtual clock follows the wall clock: this frame starts when it is shown
      if (session.started === null) session.started = now;
      M._retinue_frame(Math.max(0, Math.floor(now - session.started)));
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
    }
    // the trace is taken in quarter megabytes: a bigger piece at once makes a frame stutter
    if (!session.driven) keepTrace(1 << 18);
    show();
    showStatus(now);
    if (measured) {
      if (measured.last !== undefined) measured.intervals.push(now - measured.last);
      measured.last = now;
      measured.work.push(performance.now() - start);
    }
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
    notice.hidden = !error;
    notice.textContent = error ? `Not replayed: ${error}` : '';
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
  document.getElementById('download-trace').addEventListener('click', async () => {
    if (!M) return;
    const { blob, name } = await traceDownload();
    download(blob, name);
  });
  document.getElementById('download-world').addEventListener('click', () => {
    if (!M) return;
    download(new Blob([str(M._retinue_world())], { type: 'application/json' }),
             `${session.name}.world.json`);
  });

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
    }),
    // The rest is for the tests, the benchmark and the screenshot.
    // Starts a replay that the caller runs itself: the page's own loop leaves it alone.
    // `scenario` is the file's bytes (a Uint8Array) or a text.
    replayDriven(scenario, name) {
      const error = startReplay(scenario, name, 1);
      if (!error) session.driven = true;
      return error;
    },
    // A replay run to virtual time `ms` and left standing there, as the page shows it.
    replayUntil(text, name, ms) {
      const error = startReplay(text, name, 1);
      if (error) return error;
      session.driven = true;
      while (M._retinue_elapsed() < ms && !M._retinue_ended()) {
        M._retinue_frame(0);
        keepTrace(1 << 20);
      }
      return null;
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
