// What was played since the last fresh load, saved as a scenario or shared as a link, and a
// link opened.

const scenario = () => str(M._retinue_scenario());
// its bytes as they are, a replay's file as it was loaded
function scenarioBytes() {
  const ptr = M._retinue_scenario();
  return M.HEAPU8.slice(ptr, ptr + M._retinue_scenario_size());
}
// the name a saved scenario goes by, and a link's: the replay's file, or play.keys
const scenarioName = () => (session.live ? `${session.name}.keys` : session.file);

document.getElementById('save-scenario').addEventListener('click', () => {
  if (!M) return;
  download(new Blob([scenarioBytes()], { type: 'text/plain' }), scenarioName());
});

// The link carries the scenario deflated, in base64 for a URL, after the '#', with the frame
// shown and the scenario's name: #frame=N&name=NAME&keys=DATA.
function base64url(bytes) {
  const parts = [];
  for (let i = 0; i < bytes.length; i += 0x8000)
    parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
  return btoa(parts.join('')).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}
function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function link() {
  if (!M) return '';
  const zipped = await through(scenarioBytes(),
    new CompressionStream('deflate-raw')).arrayBuffer();
  const where = new URLSearchParams({ frame: String(Math.max(0, shown())), name: scenarioName() });
  return `${location.href.replace(/#.*$/, '')}#${where}&keys=${base64url(new Uint8Array(zipped))}`;
}

const linkField = document.getElementById('link');
document.getElementById('share').addEventListener('click', async () => {
  if (!M) return;
  const address = await link();
  linkField.value = address;
  linkField.hidden = false;
  linkField.select();
  say('');
  try {
    await navigator.clipboard.writeText(address);
    say(`The link, ${(address.length / 1000).toFixed(1)} KB, is copied.`);
  } catch (e) {
    // from file:// a browser may keep the clipboard to itself: the field holds the link
  }
});

// Opens the link in `hash`, if it carries a scenario: replays it to the frame it was shared at,
// traced, and pauses there. A scenario that isn't one is refused with run's line.
async function openLink(hash) {
  const where = new URLSearchParams(hash.replace(/^#/, ''));
  if (!where.has('keys')) return;
  const name = where.get('name') || 'link.keys';
  let bytes;
  try {
    bytes = new Uint8Array(await through(fromBase64url(where.get('keys')),
      new DecompressionStream('deflate-raw')).arrayBuffer());
  } catch (e) {
    say(`Not replayed: ${name}: the link's scenario is damaged and can't be unpacked`);
    return;
  }
  if (!replayOrSay(bytes, name)) return;
  // the frames before the one shared run untraced, as a seek runs them: a ten-minute session
  // opens in a second, where tracing and gzipping its gigabyte of trace took twenty
  playing = false;
  M._retinue_open_at(Math.max(0, Math.trunc(Number(where.get('frame'))) || 0));
  keepTrace(0);
  showFrame();
}
window.addEventListener('hashchange', () => { if (M) openLink(location.hash); });
