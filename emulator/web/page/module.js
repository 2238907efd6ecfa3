// The module: loaded, its functions guarded, and loaded afresh when it fails. Out of memory or a
// trap inside it, a frame has stopped halfway and its state can't be trusted: the page says what
// happened, drops that module, loads a fresh one and starts live play again, so the page is
// never left dead. Nothing of a failure is thrown into the browser: what was being done stops, a
// verb that was running rejects with the notice's words, and the page's own loop goes on.

let M = null;        // the module, its functions guarded; null until the first has loaded
let str = null;      // a NUL-terminated text of the module's as a string
let loading = null;  // resolves once M is usable, and after a failure once live play starts again
let failure = null;  // the latest failure, as the page told it

// What a call into a module that failed throws, once the page has said so.
class ModuleFailure extends Error {
  constructor(message) {
    super(message);
    this.name = 'ModuleFailure';
  }
}

function loadModule() {
  return loadRetinue({
    // the module would write why it stopped to the console; the page says it instead
    print: () => {},
    printErr: () => {},
  }).then((module) => {
    M = guarded(module);
    str = (ptr) => module.UTF8ToString(ptr);
    readLimits(str(M._retinue_limits()));
    return M;
  });
}

// The module with each of its functions guarded: the first to fail has the page load a fresh
// module, and from then on every use of this one throws that failure.
function guarded(module) {
  const guard = Object.create(module);  // HEAPU8 and the rest read through as memory grows
  for (const [name, fn] of Object.entries(module)) {
    if (!name.startsWith('_') || typeof fn !== 'function') continue;
    guard[name] = (...args) => {
      try {
        return fn(...args);
      } catch (e) {
        throw failed(module, e);
      }
    };
  }
  return guard;
}

function failed(module, e) {
  if (e instanceof ModuleFailure) return e;
  const why = module.failure ||
    (e instanceof WebAssembly.RuntimeError ? `stopped on a trap (${e.message})` :
      `threw ${described(e)}`);
  const where = !session ? 'as it started' :
    session.live ? 'in live play' : `replaying ${session.file}`;
  const told = new ModuleFailure(
    `The module ${why} ${where}: it was loaded afresh, and live play starts again.`);
  failure = told;
  M = new Proxy({}, { get() { throw told; } });
  say(told.message);
  status.textContent = 'Loading the module afresh...';
  for (const resolve of onShown.splice(0)) resolve();
  loading = loadModule().then(() => {
    startLive();
    say(told.message);
  }, (error) => {
    say(`The module can't be loaded afresh: ${String(error).slice(0, 200)}`);
    throw error;
  });
  return told;
}

// A failure of the module's has been told and is being mended: anything else is thrown on.
function ignoreFailure(e) {
  if (!(e instanceof ModuleFailure)) throw e;
}

// Runs `act`, which may return a promise, for an event or a timer: a failure of the module's in
// it stops it quietly.
function quietly(act) {
  try {
    const result = act();
    if (result instanceof Promise) result.catch(ignoreFailure);
  } catch (e) {
    ignoreFailure(e);
  }
}

// Listens for `type` on `target`, quietly.
function on(target, type, listener, options) {
  target.addEventListener(type, (e) => quietly(() => listener(e)), options);
}

// What `read` gives, or `otherwise` until a module is usable.
function fromModule(read, otherwise) {
  if (!M) return otherwise;
  try {
    return read();
  } catch (e) {
    ignoreFailure(e);
    return otherwise;
  }
}

// Passes bytes, or a text as UTF-8, to the module as a NUL-terminated copy, for the length of
// `use`. Memory the module can't give is a failure of its own.
function withBytes(data, use) {
  const bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data;
  const ptr = M._malloc(bytes.length + 1);
  if (!ptr) M._retinue_out_of_memory();
  M.HEAPU8.set(bytes, ptr);
  M.HEAPU8[ptr + bytes.length] = 0;
  try {
    return use(ptr, bytes.length);
  } finally {
    M._free(ptr);
  }
}
