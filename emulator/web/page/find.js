// Find: the next frame played, or the one before, whose calls as the list words them hold a text
// (record/find.h). The module runs the frames untraced as a seek does, matching the calls as they
// are made, as long work (work.js); the frame found is shown paused with the lines that hold the
// text highlighted. Not found, nothing moves. The box above the list opens with / or its button,
// neither of them a game key nor the browser's own Ctrl+F; Enter finds on, Shift+Enter back.

const findBox = document.getElementById('find');
const findText = document.getElementById('find-text');
const findNote = document.getElementById('find-note');

// The frame after `from` (the frame shown once paused, when undefined) whose calls hold `text`
// (`direction` 1), or the last before it (-1): resolves to it, shown, or to -1, with nothing
// moved. Cancelled, it resolves to -1 and stops on the frame its search reached, never before
// `from` going forward nor after it going back.
function find(text, from, direction) {
  return exclusive(async (me) => {
    if (session.driven) return -1;
    pendingSeek = null;
    stopPlaying();
    // it may leave the newest frame of live play, which lets go of every key held there
    if (session.live && newest()) releaseAll();
    if (from === undefined) from = shown();
    const where = `${direction > 0 ? 'after' : 'before'} frame ${from}`;
    const begun = withBytes(text, (ptr, size) => M._retinue_find(ptr, size, from, direction));
    if (!begun) throw new RangeError(`text: ${str(M._retinue_error())}`);
    await runWork(me, `finding ${described(text)} ${where}`);
    const found = M._retinue_found();
    if (found >= 0) {
      say('');
      const first = callList.querySelector('li.found');
      if (first) first.scrollIntoView({ block: 'nearest' });
    }
    showFindNote(found >= 0 || me.cancelled ? '' : `${described(text)}: not found ${where}`);
    return found;
  });
}

function showFindNote(text) {
  findNote.hidden = !text;
  findNote.textContent = text;
}

function openFind() {
  findBox.hidden = false;
  findText.focus();
  findText.select();
}

// Closed, the find highlights nothing more.
function closeFind() {
  findBox.hidden = true;
  showFindNote('');
  if (M) withBytes('', (ptr, size) => M._retinue_highlight(ptr, size));
  for (const line of callList.querySelectorAll('.found')) line.classList.remove('found');
  if (listed) listed.lines.forEach((line) => { delete line.found; });
}

// A find from the box: from the frame shown, of the text in the box.
function findFromBox(direction) {
  const text = findText.value;
  if (!M || !session || !text) return undefined;
  const bytes = new TextEncoder().encode(text).length;
  if (bytes > limits.findTextBytes.value) {
    showFindNote(limits.findTextBytes.refusal('The text'));
    return undefined;
  }
  return find(text, undefined, direction);
}

on(document.getElementById('find-open'), 'click', openFind);
on(document.getElementById('find-close'), 'click', closeFind);
on(document.getElementById('find-next'), 'click', () => findFromBox(1));
on(document.getElementById('find-previous'), 'click', () => findFromBox(-1));
on(findText, 'keydown', (e) => {
  if (e.key === 'Enter') {
    e.preventDefault();
    return findFromBox(e.shiftKey ? -1 : 1);
  }
  if (e.key === 'Escape' && !work) {
    // Escape stops a find running (work.js); with none, it closes the box
    e.stopPropagation();
    closeFind();
  }
  return undefined;
});
on(window, 'keydown', (e) => {
  if (e.key !== '/' || e.ctrlKey || e.altKey || e.metaKey || typedIn(e.target)) return;
  e.preventDefault();
  openFind();
});
