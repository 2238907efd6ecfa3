// window.retinue: the page's face for scripts, which its buttons and keys call too. The page
// starts here, once the module and the faces have loaded.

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
