// The game's keys: the keyboard and the on-screen keypad, each held from its press to its
// release.

// What the keyboard sends, by event.code, as the game's keys by the names the emulated host gives
// them; the module turns a name into its virtual-key code.
const keyOfCode = {
  ArrowUp: 'NUMPAD8', ArrowDown: 'NUMPAD2', ArrowLeft: 'NUMPAD4', ArrowRight: 'NUMPAD6',
  Enter: 'NUMPAD5', NumpadEnter: 'NUMPAD5',
  End: 'END', Backspace: 'BACK', Digit0: 'NUMPAD0',
};
// the keypad sends its digits' codes whether Num Lock is on or off
for (let d = 0; d <= 9; ++d) keyOfCode['Numpad' + d] = 'NUMPAD' + d;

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
  on(button, 'pointerdown', (e) => {
    e.preventDefault();
    button.setPointerCapture(e.pointerId);
    if (M) hold(name, by);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
    on(button, type, () => { if (M) release(name, by); });
  button.addEventListener('contextmenu', (e) => e.preventDefault());
}

function showHeld(name, held) {
  const button = buttonOf.get(name);
  if (button) button.classList.toggle('held', held);
}

on(window, 'keydown', (e) => {
  const name = keyOfCode[e.code];
  if (name === undefined || e.ctrlKey || e.altKey || e.metaKey || !M) return;
  if (e.target instanceof HTMLSelectElement || e.target instanceof HTMLInputElement) return;
  e.preventDefault();  // no scrolling, no going back a page
  hold(name, e.code);
});
on(window, 'keyup', (e) => {
  const name = keyOfCode[e.code];
  if (name === undefined || !M) return;
  release(name, e.code);
});
// a key let go while the page had no focus sends no release
on(window, 'blur', () => { if (M) releaseAll(); });
