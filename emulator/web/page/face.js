// window.retinue: the page's face for scripts, which its buttons and keys call too. The page
// starts here, once the module and the faces have loaded.
//
// A verb: `check` its arguments before anything moves, then, once the page is usable, `act`.
// It only ever rejects, never throws: an argument that isn't what it takes is a TypeError or
// RangeError that names it, and a failure of the module's is the notice's words, once a fresh
// module is usable.
function verb(act, check = () => {}) {
  return async (...args) => {
    check(...args);
    try {
      await usable();
      return await act(...args);
    } catch (e) {
      if (e instanceof ModuleFailure) await loading.catch(() => {});
      throw e;
    }
  };
}

loading = loadModule();
// The module and the faces loaded, live play begun, and the link in the address opened.
const ready = Promise.all([
  loading,
  document.fonts.load(`20px ${faces[0]}`),
  document.fonts.load(`20px ${faces[1]}`),
]).then(() => {
  requestAnimationFrame(animationFrame);
  startLive();
  return openLink(location.hash);
}).catch(async (e) => {
  ignoreFailure(e);
  await loading;
});

// Once the page is ready and its module usable, after a failure too.
async function usable() {
  await ready;
  await loading;
}

window.retinue = {
  // Resolves once the module and the faces have loaded, live play has begun, and the link in
  // the address, if any, has opened.
  ready,
  // The debugger's verbs, which the page's buttons and keys call. Each of pause, resume, step
  // and seek resolves to the number of the frame shown once it is shown.
  pause: verb(pause),
  resume: verb(resume),
  // n frames forward, or back when n is negative: a whole number, at most a step's limit.
  step: verb((n = 1) => step(n), (n = 1) => {
    const most = limits.stepFrames.value;
    wholeNumber('count', n, -most, most, limits.stepFrames.refusal);
  }),
  // Frame `frame` of what was played since the last fresh load, a whole number from 0; past
  // the newest, the newest.
  seek: verb(seek, (frame) => wholeNumber('frame', frame)),
  // The next frame played after `from` whose calls, as the list words them, hold `text`
  // (`direction` 1), or the last before it (-1): resolves to that frame, now shown paused with
  // those lines highlighted, or to -1 with nothing moved. Cancelled, it stops on the frame
  // reached, as a seek does, and resolves to -1. The text is at most find-text-bytes of UTF-8.
  find: verb((text, from, direction = 1) => find(text, from, direction),
    (text, from = fromModule(shown, -1), direction = 1) => {
      isText('text', text);
      if (text === '') throw new RangeError('text: "" is empty, and finds nothing');
      if (new TextEncoder().encode(text).length > limits.findTextBytes.value) {
        throw new RangeError(limits.findTextBytes.refusal('text'));
      }
      wholeNumber('from', from, -1);
      if (typeof direction !== 'number') {
        throw new TypeError(`direction: ${described(direction)} is not a number`);
      }
      if (direction !== 1 && direction !== -1) {
        throw new RangeError(`direction: ${described(direction)} is not 1 or -1`);
      }
    }),
  // The marks of what happened since the last fresh load, at once, in frame order:
  // [{frame, kind, text}], kind one of key, screen, spawn, gone, weapon and fault.
  marks: () => fromModule(() => {
    if (!marks) return [];
    takeMarks();
    return marksFrom(0, marks.frames.length).map(({ frame, kind, text }) => ({ frame, kind, text }));
  }, []),
  // The number of the frame shown, at once; -1 before the first.
  frame: () => fromModule(shown, -1),
  // What was played since the last fresh load, as a .keys file's text.
  scenario: () => fromModule(scenario, ''),
  // Resolves to the address that opens this page on the frame shown.
  link: verb(link),
  // The rest is for the tests, the benchmark and the screenshot.
  // The calls of the frame listed, as the module gives them.
  calls: () => fromModule(() => (listed ? JSON.parse(listed.text) : null), null),
  // Starts a replay that the caller runs itself: the page's own loop leaves it alone.
  // `scenario` is the file's bytes (a Uint8Array) or a text, `name` its file's name. Resolves
  // to null, or to the line that refuses it.
  replayDriven: verb((scenario, name) => exclusive(() => {
    const error = startReplay(scenario, name, 1);
    if (!error) session.driven = true;
    return error;
  }), (scenario, name) => {
    if (typeof scenario !== 'string' && !(scenario instanceof Uint8Array)) {
      throw new TypeError(`scenario: ${described(scenario)} is neither a text nor a Uint8Array`);
    }
    isText('name', name);
    if (!fileOf(name)) throw new RangeError(`name: ${described(name)} names no file`);
  }),
  // Runs the driven replay until `bytes` of trace wait, it ends, or a quarter second has gone.
  // Resolves to the trace not yet taken, gzipped and in base64, and whether the replay has
  // ended: a piece is a few hundred kilobytes to carry out of the page, where the tour's whole
  // trace is 71 MB.
  tracePiece: verb(async (bytes) => {
    const until = performance.now() + 250;
    do M._retinue_frames(64, bytes);
    while (!M._retinue_ended() && M._retinue_trace_size() < bytes && performance.now() < until);
    const ended = M._retinue_ended() === 1;
    show();
    const piece = takeTrace(0);
    if (!piece) return { gzip: '', ended };
    const zipped = new Uint8Array(
      await through(piece, new CompressionStream('gzip')).arrayBuffer());
    const parts = [];
    for (let i = 0; i < zipped.length; i += 0x8000)
      parts.push(String.fromCharCode.apply(null, zipped.subarray(i, i + 0x8000)));
    return { gzip: btoa(parts.join('')), ended };
  }, (bytes) => wholeNumber('bytes', bytes, 1)),
  // Live play that the caller runs itself, with retinue.key and retinue.frames.
  liveDriven: verb(() => exclusive(() => {
    startLive();
    session.driven = true;
  })),
  // Hands the session back to the page's own loop (false), or takes it from it (true).
  drive: verb((driven) => {
    session.driven = driven;
    if (session.live) session.started = performance.now() - M._retinue_elapsed();
  }, (driven) => isBoolean('driven', driven)),
  // The game key `name` (NUMPAD5, END, ...) goes down or up.
  key: verb((name, down) => {
    if (!(vkOf(name) > 0)) throw new RangeError(`name: ${described(name)} is no key's name`);
    sendKey(name, down);
  }, (name, down) => {
    isText('name', name);
    isBoolean('down', down);
  }),
  // Runs `count` live frames, `stepMs` apart in virtual time; resolves to the time each took,
  // in milliseconds. The trace is let go, as the page takes it, but after the time is read.
  frames: verb((count, stepMs) => {
    const took = new Float64Array(count);
    let at = M._retinue_elapsed();
    for (let n = 0; n < count; ++n) {
      at += stepMs;
      const start = performance.now();
      M._retinue_frame(at);
      took[n] = performance.now() - start;
      M._retinue_trace_taken();
    }
    show();
    return Array.from(took);
  }, (count, stepMs) => {
    wholeNumber('count', count, 0, limits.stepFrames.value, limits.stepFrames.refusal);
    wholeNumber('stepMs', stepMs, 0, 60000);
  }),
  // Watches the page's own loop for `ms`: the time between animation frames, and what the
  // page did in each (the host's frame, drawing, the panel, the trace), in milliseconds.
  watchFrames: verb(async (ms) => {
    measured = { intervals: [], work: [] };
    await new Promise((resolve) => setTimeout(resolve, ms));
    const { intervals, work: took } = measured;
    measured = null;
    return { intervals, work: took };
  }, (ms) => wholeNumber('ms', ms, 0, 3600000)),
  // The view of the world that the panel lays out, and the plug-in's faults so far.
  view: () => fromModule(() => (panelShown ? JSON.parse(panelShown).world : null), null),
  // How many bytes of gzipped trace the page keeps, from the next piece on.
  setTraceBudget: verb((bytes) => {
    traceBudget = bytes;
  }, (bytes) => wholeNumber('bytes', bytes, 1)),
  faults: () => fromModule(() => (panelShown ? JSON.parse(panelShown).faults : []), []),
  // The screen shown, as the module gives its draws.
  screen: () => fromModule(() => JSON.parse(drawn), null),
  // The most frames a slice of long work runs before the page is handed back to the browser,
  // as on a machine that slow; 0 for as many as a slice's time takes.
  setSliceFrames: verb((frames) => {
    sliceFrames = frames;
  }, (frames) => wholeNumber('frames', frames, 0, limits.stepFrames.value)),
  // The module's memory, in bytes: as much as it has ever needed at once, as it never shrinks.
  memory: () => fromModule(() => M.HEAPU8.length, 0),
  // A real failure inside the module in its next frame, for the tests: it runs out of memory
  // ('memory') or stops on a trap ('trap').
  failNextFrame: verb((how) => M._retinue_fail_in_next_frame(how === 'memory' ? 1 : 2), (how) => {
    if (how !== 'memory' && how !== 'trap') {
      throw new RangeError(`how: ${described(how)} is not 'memory' or 'trap'`);
    }
  }),
};
