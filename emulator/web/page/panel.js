// The world panel: the view of the world as the module words it, and the faults above the screen.

const panel = document.getElementById('panel');
const worldNote = document.getElementById('world-note');
const faultBox = document.getElementById('faults');

// Sets a node's text, leaving it be when it reads so already: a page that writes the same words
// every animation frame is laid out and painted anew each time, paused or not.
function setText(node, text) {
  if (node.textContent !== text) node.textContent = text;
}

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
let panelShown = null;  // the panel's JSON as last laid out, which window.retinue gives
function showPanel(json) {
  panelShown = json;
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
