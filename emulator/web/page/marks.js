// The marks of what happened, under the timeline: each key pressed, each change of screen, each
// ped spawned or gone, each weapon given or taken and each fault, as the module makes them when a
// frame is first played (record/marks.h), live, replayed or run untraced by a link. A colour a
// kind; the marks that fall on one column of a few pixels are drawn as one. Hovered, a column
// says what its marks are; clicked, it goes to the frame of its first.
//
// Live play keeps its frame rate however many marks there are: a new mark is drawn alone, and
// the whole strip again only once the timeline has grown enough to move a mark by a pixel.

// by the kinds' names as the module gives them, in the order the legend lists them
const markColours = {
  key: '#8fb3ff', screen: '#b8bec9', spawn: '#5fd068', gone: '#e0c050', weapon: '#ff9f43',
  fault: '#ff4d4d',
};
// which colour a column of several kinds takes: the rarer and weightier kind
const markWeights = { key: 0, screen: 1, weapon: 2, gone: 3, spawn: 4, fault: 5 };
const markColumn = 3;   // CSS pixels a column of marks takes
const thumbHalf = 8;    // the timeline's thumb, half its width: where the first and last frame sit
const tipMarks = 4;     // marks a crowded column's tip lists by name

const markStrip = document.getElementById('marks');
const markCtx = markStrip.getContext('2d');
const markTip = document.getElementById('mark-tip');
const legend = document.getElementById('legend');
// the strip's size in CSS pixels, as the browser lays it out: told when it changes, as asking
// each frame would have the browser lay out the page again
let stripBox = markStrip.getBoundingClientRect();
new ResizeObserver(([entry]) => { stripBox = entry.contentRect; }).observe(markStrip);

// {list: [{frame, ms, kind, text}] in frame order, dropped, columns: Map column -> {count,
// kind, first}, span: the frames the strip was last drawn for, drawnAt: when}
let marks = null;

function freshMarks() {
  marks = { list: [], dropped: 0, columns: new Map(), span: -1, drawnAt: -Infinity };
  markCtx.clearRect(0, 0, markStrip.width, markStrip.height);
  markTip.hidden = true;
  showLegend();
}

// Takes the marks made since the last look, and draws them.
function takeMarks(now = performance.now()) {
  const count = M._retinue_marks_count();
  const dropped = M._retinue_marks_dropped();
  const from = marks.list.length;
  if (count > from) for (const m of JSON.parse(str(M._retinue_marks(from)))) marks.list.push(m);
  if (count !== from || dropped !== marks.dropped) {
    marks.dropped = dropped;
    showLegend();
  }
  drawMarks(from, now);
}

function showLegend() {
  const out = Object.entries(markColours).map(([kind, colour]) => {
    const swatch = element('span', 'swatch');
    swatch.style.background = colour;
    const item = element('span', 'kind');
    item.append(swatch, kind);
    return item;
  });
  let count = plural(marks ? marks.list.length : 0, 'mark');
  if (marks && marks.dropped) {
    count += `; ${limits.marks.refusal(`${marks.dropped} more not kept`)}`;
  }
  out.push(element('span', 'count', count));
  legend.replaceChildren(...out);
}

// The strip's geometry in its pixels: the frames it spans, and where frame 0 and the last sit.
function markScale() {
  const ratio = window.devicePixelRatio || 1;
  const span = Math.max(1, played() - 1);
  const left = thumbHalf * ratio;
  return { ratio, span, left, width: Math.max(1, markStrip.width - 2 * left) };
}

function columnOf(frame, scale) {
  const x = scale.left + (frame / scale.span) * scale.width;
  return Math.floor(x / (markColumn * scale.ratio));
}

// Draws the marks from the `from`th on; all of them when the strip or the frames it spans have
// changed enough to move one, at most ten times a second.
function drawMarks(from, now) {
  const ratio = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(stripBox.width * ratio));
  const h = Math.max(1, Math.round(stripBox.height * ratio));
  let whole = false;
  if (markStrip.width !== w || markStrip.height !== h) {
    markStrip.width = w;
    markStrip.height = h;
    whole = true;
  }
  const scale = markScale();
  // the last frame moves furthest as the span grows: by this many pixels
  const moved = marks.span < 0 ? Infinity : scale.width * (1 - marks.span / scale.span);
  if (whole || (Math.abs(moved) >= 1 && now - marks.drawnAt >= 100)) {
    marks.columns.clear();
    marks.span = scale.span;
    marks.drawnAt = now;
    markCtx.clearRect(0, 0, w, h);
    from = 0;
  } else if (from >= marks.list.length) {
    return;
  }
  const drawnScale = { ...scale, span: marks.span };
  const changed = new Set();
  for (let i = from; i < marks.list.length; ++i) {
    const m = marks.list[i];
    const c = columnOf(m.frame, drawnScale);
    const column = marks.columns.get(c);
    if (!column) {
      marks.columns.set(c, { count: 1, kind: m.kind, first: i });
    } else {
      ++column.count;
      if (markWeights[m.kind] > markWeights[column.kind]) column.kind = m.kind;
    }
    changed.add(c);
  }
  const cw = markColumn * ratio;
  for (const c of changed) {
    const column = marks.columns.get(c);
    // one mark a thin tick, a crowd of them a wider one the strip's whole height
    const tall = column.count > 1 ? h : Math.round(h * 0.7);
    const wide = column.count > 1 ? cw - ratio : Math.max(1, Math.round(cw / 2));
    markCtx.clearRect(c * cw, 0, cw, h);
    markCtx.fillStyle = markColours[column.kind] || '#ffffff';
    markCtx.fillRect(c * cw + (cw - wide) / 2, h - tall, wide, tall);
  }
}

// The marks of the column under `x`, a CSS pixel of the strip, as it was last drawn, or of a
// column beside it when it has none. A column's marks lie together, as they are in frame order.
function marksAt(x) {
  const c = Math.floor(x / markColumn);
  for (const near of [c, c - 1, c + 1]) {
    const column = marks.columns.get(near);
    if (column) return marks.list.slice(column.first, column.first + column.count);
  }
  return [];
}

function markText(m) {
  return `frame ${m.frame}, ${seconds(m.ms)}: ${m.text}`;
}

markStrip.addEventListener('pointermove', (e) => {
  if (!marks) return;
  const at = marksAt(e.offsetX);
  markTip.hidden = at.length === 0;
  if (!at.length) return;
  const lines = at.slice(0, tipMarks).map(markText);
  if (at.length > tipMarks) lines.push(`and ${at.length - tipMarks} more`);
  markTip.textContent = at.length > 1 ? `${at.length} marks:\n${lines.join('\n')}` : lines[0];
  const room = markStrip.clientWidth - markTip.offsetWidth;
  markTip.style.left = `${Math.max(0, Math.min(room, e.offsetX - markTip.offsetWidth / 2))}px`;
});
markStrip.addEventListener('pointerleave', () => { markTip.hidden = true; });
on(markStrip, 'click', (e) => {
  if (!M || !marks || session.driven) return undefined;
  const at = marksAt(e.offsetX);
  return at.length ? seek(at[0].frame) : undefined;
});
