// The marks of what happened, under the timeline: each key pressed, each change of screen, each
// ped spawned or gone, each weapon given or taken and each fault, as the module makes them when a
// frame is first played (record/marks.h), live, replayed or run untraced by a link. A colour a
// kind; the marks that fall on one column of a few pixels are drawn as one. Hovered, a column
// says what its marks are; clicked, it goes to the frame of its first.
//
// Live play keeps its frame rate however many marks there are, up to the marks limit: a new mark
// is drawn alone, and the whole strip again only once the timeline has grown enough to move a
// mark by a pixel, column by column, each found by a binary search of the marks, so that it
// costs the columns drawn, not the marks. The page holds of each mark its frame and kind alone,
// in typed arrays, which the browser's collector never walks: a quarter million objects, or
// arrays that long, had it stop the page for 20 to 80 ms now and then. Their texts stay in the
// module.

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

const markKinds = Object.keys(markColours);  // a kind's number, as the page holds it

// Numbers in a typed array that doubles as they come: `at` holds the first `length` of them.
class Numbers {
  constructor(Type) {
    this.at = new Type(256);
    this.length = 0;
  }

  push(value) {
    if (this.length === this.at.length) {
      const grown = new this.at.constructor(this.at.length * 2);
      grown.set(this.at);
      this.at = grown;
    }
    this.at[this.length++] = value;
  }
}

// {frames, kinds: of each mark, in frame order, its frame and its kind's number; byKind: the
// frames of each kind's marks, in order; dropped; columns: Map column -> {count, kind, first};
// span: the frames the strip was last drawn for; drawnAt: when}
let marks = null;

function freshMarks() {
  marks = { frames: new Numbers(Float64Array), kinds: new Numbers(Uint8Array),
            byKind: markKinds.map(() => new Numbers(Float64Array)), dropped: 0,
            columns: new Map(), span: -1, drawnAt: -Infinity };
  markCtx.clearRect(0, 0, markStrip.width, markStrip.height);
  markTip.hidden = true;
  showLegend();
}

// The marks from the `from`th on, at most `count` of them, as the module words them:
// [{frame, ms, kind, text}].
function marksFrom(from, count) {
  return JSON.parse(str(M._retinue_marks(from, count)));
}

// Takes the marks made since the last look, and draws them.
function takeMarks(now = performance.now()) {
  const count = M._retinue_marks_count();
  const dropped = M._retinue_marks_dropped();
  const from = marks.frames.length;
  if (count > from) {
    for (const m of marksFrom(from, count - from)) {
      let kind = markKinds.indexOf(m.kind);
      if (kind < 0) kind = markKinds.push(m.kind) - 1;  // drawn white
      marks.frames.push(m.frame);
      marks.kinds.push(kind);
      (marks.byKind[kind] || (marks.byKind[kind] = new Numbers(Float64Array))).push(m.frame);
    }
  }
  if (count !== from || dropped !== marks.dropped) {
    marks.dropped = dropped;
    showLegend();
  }
  drawMarks(from, now);
}

// the kinds, each with its colour, and the count, which alone changes as marks come
const legendCount = element('span', 'count');
legend.replaceChildren(...Object.entries(markColours).map(([kind, colour]) => {
  const swatch = element('span', 'swatch');
  swatch.style.background = colour;
  const item = element('span', 'kind');
  item.append(swatch, kind);
  return item;
}), legendCount);

function showLegend() {
  let count = plural(marks ? marks.frames.length : 0, 'mark');
  if (marks && marks.dropped) {
    count += `; ${limits.marks.refusal(`${marks.dropped} more not kept`)}`;
  }
  setText(legendCount, count);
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
  let changed;
  if (whole || (Math.abs(moved) >= 1 && now - marks.drawnAt >= 100)) {
    marks.span = scale.span;
    marks.drawnAt = now;
    marks.columns = columnsOf(scale);
    markCtx.clearRect(0, 0, w, h);
    changed = marks.columns.keys();
  } else if (from >= marks.frames.length) {
    return;
  } else {
    changed = addColumns(from, { ...scale, span: marks.span });
  }
  drawColumns(changed, h);
}

// The columns of every mark at `scale`: a column's marks lie together, in frame order, so each
// column's last is found by a binary search, and the weightiest kind among them by one in each
// kind's frames, weightiest first.
function columnsOf(scale) {
  const { at: frames, length } = marks.frames;
  const kinds = markKinds.map((_, k) => k).sort((a, b) => weightOf(b) - weightOf(a));
  const firstAtOrAfter = ({ at: sorted, length: end }, frame) => {
    let lo = 0, hi = end;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (sorted[mid] < frame) lo = mid + 1; else hi = mid;
    }
    return lo;
  };
  const columns = new Map();
  for (let first = 0; first < length;) {
    const c = columnOf(frames[first], scale);
    let lo = first + 1, hi = length;  // the first mark past column c
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (columnOf(frames[mid], scale) <= c) lo = mid + 1; else hi = mid;
    }
    const from = frames[first], to = frames[lo - 1];
    const kind = kinds.find((k) => {
      const sorted = marks.byKind[k];
      const at = sorted ? firstAtOrAfter(sorted, from) : 0;
      return sorted && at < sorted.length && sorted.at[at] <= to;
    });
    columns.set(c, { count: lo - first, kind, first });
    first = lo;
  }
  return columns;
}

// Adds the marks from the `from`th on to the columns drawn at `scale`; the columns they changed.
function addColumns(from, scale) {
  const changed = new Set();
  for (let i = from; i < marks.frames.length; ++i) {
    const kind = marks.kinds.at[i];
    const c = columnOf(marks.frames.at[i], scale);
    const column = marks.columns.get(c);
    if (!column) {
      marks.columns.set(c, { count: 1, kind, first: i });
    } else {
      ++column.count;
      if (weightOf(kind) > weightOf(column.kind)) column.kind = kind;
    }
    changed.add(c);
  }
  return changed;
}

function drawColumns(changed, h) {
  const ratio = window.devicePixelRatio || 1;
  const cw = markColumn * ratio;
  for (const c of changed) {
    const column = marks.columns.get(c);
    // one mark a thin tick, a crowd of them a wider one the strip's whole height
    const tall = column.count > 1 ? h : Math.round(h * 0.7);
    const wide = column.count > 1 ? cw - ratio : Math.max(1, Math.round(cw / 2));
    markCtx.clearRect(c * cw, 0, cw, h);
    markCtx.fillStyle = markColours[markKinds[column.kind]] || '#ffffff';
    markCtx.fillRect(c * cw + (cw - wide) / 2, h - tall, wide, tall);
  }
}

const weightOf = (kind) => markWeights[markKinds[kind]] ?? -1;

// The column under `x`, a CSS pixel of the strip, as it was last drawn, or one beside it when it
// has none: {first, count}, its marks lying together, as they are in frame order; null for none.
function columnAt(x) {
  const c = Math.floor(x / markColumn);
  for (const near of [c, c - 1, c + 1]) {
    const column = marks.columns.get(near);
    if (column) return column;
  }
  return null;
}

function markText(m) {
  return `frame ${m.frame}, ${seconds(m.ms)}: ${m.text}`;
}

on(markStrip, 'pointermove', (e) => {
  if (!marks || !M) return;
  const at = columnAt(e.offsetX);
  markTip.hidden = !at;
  if (!at) return;
  const lines = marksFrom(at.first, Math.min(at.count, tipMarks)).map(markText);
  if (at.count > tipMarks) lines.push(`and ${at.count - tipMarks} more`);
  markTip.textContent = at.count > 1 ? `${at.count} marks:\n${lines.join('\n')}` : lines[0];
  const room = markStrip.clientWidth - markTip.offsetWidth;
  markTip.style.left = `${Math.max(0, Math.min(room, e.offsetX - markTip.offsetWidth / 2))}px`;
});
markStrip.addEventListener('pointerleave', () => { markTip.hidden = true; });
on(markStrip, 'click', (e) => {
  if (!M || !marks || session.driven) return undefined;
  const at = columnAt(e.offsetX);
  return at ? seek(marks.frames.at[at.first]) : undefined;
});
