// Long work: a seek, a step, a link opened, a replay as fast as it runs. The module runs the
// frames a slice at a time and the page is handed back to the browser between slices, so it
// draws, hears its keys and stays alive however long the work; the trace made meanwhile is
// taken and gzipped as it comes, as in live play. Past half a second the work shows its
// progress under the screen; Escape, or the Cancel beside it, stops it on the frame it has
// reached, shown with its calls.

const sliceMs = 20;           // the longest the page is kept from the browser at a time
let sliceFrames = 0;          // for the tests: the most frames a slice runs, 0 for no bound
const progressAfterMs = 500;
const zippingAtMost = 16 << 20;  // trace waiting to be gzipped before the work waits for it

// the work running: {cancelled, done}, cancelled 'asked' by Escape or Cancel, or 'newer' for a
// request that came after it
let work = null;

// Runs `job(me)` once the work running has stopped: a new request cancels the one before it,
// which stops on the frame it has reached, so the newest request wins. Resolves or rejects as
// the job does.
async function exclusive(job) {
  while (work) {
    work.cancelled ||= 'newer';
    await work.done.catch(() => {});
  }
  const me = { cancelled: null };
  me.done = Promise.resolve(me).then(job).finally(() => {
    if (work === me) work = null;
  });
  work = me;
  return me.done;
}

// The browser has the page for a moment: a message comes back after what is waiting, input and
// drawing included, with none of a timer's delay.
const handing = new MessageChannel();
const handedBack = [];
handing.port1.onmessage = () => handedBack.shift()();
function handBack() {
  return new Promise((resolve) => {
    handedBack.push(resolve);
    handing.port2.postMessage(0);
  });
}

// Runs the work begun in the module (retinue_go, retinue_open_at, retinue_find) to its end, or,
// cancelled, to the frame reached, and shows the frame it ends on, with its calls. `what` says
// what it does, as its progress shows it.
async function runWork(me, what) {
  const module = M;
  const total = M._retinue_work_left();
  const start = performance.now();
  let chunk = 16;  // frames between looks at the clock, fitted to the frames' pace
  while (M._retinue_work_left() > 0) {
    const slice = performance.now();
    let ran = 0;
    do {
      if (me.cancelled) M._retinue_cancel();
      const before = performance.now();
      const frames = sliceFrames ? Math.min(chunk, sliceFrames - ran) : chunk;
      M._retinue_work(frames, 1 << 18);
      ran += frames;
      const took = performance.now() - before;
      if (took < sliceMs / 8) chunk = Math.min(chunk * 2, 1 << 16);
      else if (took > sliceMs / 2) chunk = Math.max(chunk >> 1, 1);
      keepTrace(1 << 18);
    } while (M._retinue_work_left() > 0 && performance.now() - slice < sliceMs &&
             (!sliceFrames || ran < sliceFrames));
    // the frame reached is shown before the browser has the page again: until then the page
    // shows the frame it showed as the work began
    if (M._retinue_work_left() === 0) break;
    if (performance.now() - start >= progressAfterMs) {
      showProgress(me.cancelled ? `${what}, stopping` : what,
        1 - M._retinue_work_left() / Math.max(1, total));
    }
    await handBack();
    while (trace.zipping > zippingAtMost) await trace.lastZipped;
    if (M !== module) throw failure;  // the module failed meanwhile
  }
  showProgress(null);
  keepTrace(0);
  showFrame();
  if (me.cancelled === 'asked') say(`Cancelled ${what}: paused on frame ${shown()}.`);
}

const progressBox = document.getElementById('work');
const progressBar = document.getElementById('work-progress');
const progressText = document.getElementById('work-text');

// Shows `what` is under way, `done` of it (0 to 1); null hides it.
function showProgress(what, done) {
  if (progressBox.hidden !== (what === null)) progressBox.hidden = what === null;
  if (what === null) return;
  progressBar.value = done;
  progressText.textContent = `${what[0].toUpperCase()}${what.slice(1)}: ${Math.floor(done * 100)}%`;
}

// Stops the long work running: a seek, step or link on the frame reached, a replay run as fast
// as it runs where it is, paused.
function cancelWork() {
  if (work) work.cancelled = 'asked';
  else if (fastReplay()) return pause();
  return undefined;
}

on(document.getElementById('work-cancel'), 'click', cancelWork);
on(window, 'keydown', (e) => {
  if (e.code !== 'Escape' || e.ctrlKey || e.altKey || e.metaKey || !M) return undefined;
  e.preventDefault();
  return cancelWork();
});
