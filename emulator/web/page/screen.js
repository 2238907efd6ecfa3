// The game screen: a canvas, drawn from the host's draws of the last frame as the PNG pictures
// are drawn (picture/picture.h), and an overlay over it, where the debugger outlines a draw.

const data = window.retinueData;  // data.js: bundled scenarios, the faces' ascents

const backdrop = 'rgb(58, 66, 82)';
const faces = ['"retinue sans"', '"retinue script"'];
const ascents = [data.ascent.sans, data.ascent.script];

const canvas = document.getElementById('screen');
const ctx = canvas.getContext('2d', { alpha: false });
// over the screen: where the call picked in the list draws
const overlay = document.getElementById('overlay');
const overlayCtx = overlay.getContext('2d');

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
    canvas.width = overlay.width = w;
    canvas.height = overlay.height = h;
    if (drawn !== null) paint(drawn);
    showPlace();
  }
}

let drawn = null;  // the screen text last drawn: the frame shown's, which window.retinue gives
function drawScreen(text) {
  if (text === drawn) return;
  drawn = text;
  paint(text);
}

function paint(text) {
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
    const [, x, y, , scale, , r, g, b, a, text] = d;
    if (!finite([x, y, scale])) continue;
    const place = textPlace(d, W, H);
    if (!place) continue;
    ctx.fillStyle = rgba(r, g, b, a);
    ctx.fillText(text, place.left, place.baseline);
  }
}

// Where a text draw lies on a W x H screen, in its pixels, with ctx's font set to its face and
// size; null when it draws nothing.
function textPlace(d, W, H) {
  const [, x, y, font, scale, centre, , , , , text] = d;
  const size = 0.05 * scale * H;  // the emulated character height
  if (!(size > 0)) return null;
  const face = font === 1 ? 1 : 0;
  ctx.font = `${size}px ${faces[face]}`;
  const width = ctx.measureText(text).width;
  const left = centre ? x * W - width / 2 : x * W;
  // the text's top is at its position, its baseline the face's ascent below
  return { left, top: y * H, width, height: size * (ascents[face] + 0.25),
    baseline: y * H + ascents[face] * size };
}
