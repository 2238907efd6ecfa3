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

function saveScenario() {
  if (!M) return;
  download(new Blob([scenarioBytes()], { type: 'text/plain' }), scenarioName());
}
on(document.getElementById('save-scenario'), 'click', saveScenario);

// The link carries its version, the frame shown, the scenario's name and the scenario deflated,
// in base64 for a URL, after the '#', which no server sees: #v=1&frame=N&name=NAME&keys=DATA.
// A link of before versions, without v, is of version 1.
const linkVersion = '1';

function base64url(bytes) {
  const parts = [];
  for (let i = 0; i < bytes.length; i += 0x8000)
    parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
  return btoa(parts.join('')).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}
function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

async function link() {
  const bytes = scenarioBytes();
  const where = new URLSearchParams({
    v: linkVersion, frame: String(Math.max(0, shown())), name: scenarioName(),
  });
  const address = location.href.replace(/#.*$/, '');
  const zipped = await through(bytes, new CompressionStream('deflate-raw')).arrayBuffer();
  return `${address}#${where}&keys=${base64url(new Uint8Array(zipped))}`;
}

// Share hands out a link no longer than every browser the page is tested in opens in a few
// seconds (the shared-link-bytes limit); past it, it says why and offers the scenario as a file.
// The focus stays where it was, so the page's keys work on: the field selects its link once it
// is clicked.
const linkField = document.getElementById('link');
const shareInstead = document.getElementById('share-instead');
on(document.getElementById('share'), 'click', async () => {
  if (!M) return;
  const address = await link();
  const long = address.length > limits.sharedLinkBytes.value;
  linkField.hidden = long;
  linkField.value = long ? '' : address;
  shareInstead.hidden = !long;
  if (long) {
    shareInstead.textContent = `Save ${scenarioName()}`;
    say(`Not shared: ${limits.sharedLinkBytes.refusal(
      `the link of ${address.length.toLocaleString('en')} bytes`)}, the most that every ` +
        'browser opens in a few seconds. Save what was played as a .keys file instead.');
    return;
  }
  say('');
  try {
    await navigator.clipboard.writeText(address);
    say(`The link, ${(address.length / 1000).toFixed(1)} KB, is copied.`);
  } catch (e) {
    // from file:// a browser may keep the clipboard to itself: the field holds the link
  }
});
on(linkField, 'focus', () => linkField.select());
on(shareInstead, 'click', saveScenario);

// `bytes` inflated, or null once they pass `limit`: the input goes in a little at a time, so
// the unpacking stops near the limit however far the bytes would unpack, and the page is handed
// back to the browser as it goes. Throws on damage.
async function inflated(bytes, limit) {
  const stream = new DecompressionStream('deflate-raw');
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  let stopped = false;
  (async () => {
    for (let at = 0; at < bytes.length && !stopped; at += 4096) {
      await writer.ready;
      await writer.write(bytes.subarray(at, at + 4096));
    }
    if (!stopped) await writer.close();
  })().catch(() => {});  // damage reaches the reader too
  const parts = [];
  let size = 0;
  let slice = performance.now();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (performance.now() - slice > sliceMs) {
      await handBack();
      slice = performance.now();
    }
    size += value.length;
    if (size > limit) {
      stopped = true;
      reader.cancel().catch(() => {});
      return null;
    }
    parts.push(value);
  }
  const out = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}

// Opens the link in `hash`, if it carries a scenario: replays it to the frame it was shared at,
// traced from there, and pauses there. A link that can't be opened is refused with one line:
// run's, for a scenario that isn't one.
async function openLink(hash) {
  const where = new URLSearchParams(hash.replace(/^#/, ''));
  if (!where.has('keys')) return;
  const given = fileOf(where.get('name') || '') || 'link.keys';
  const name = visibleName(given);
  const refuse = (why) => say(`Not replayed: ${name}: ${why}`);
  const version = where.get('v') ?? linkVersion;
  if (version !== linkVersion) {
    refuse(`the link is of version ${described(version)}; this page opens version ${linkVersion}`);
    return;
  }
  const frameText = where.get('frame') || '0';
  if (!/^\d{1,15}$/.test(frameText)) {
    refuse(`the link's frame ${described(frameText)} is not a frame's number`);
    return;
  }
  const frame = Number(frameText);
  let bytes;
  try {
    bytes = await inflated(fromBase64url(where.get('keys')), limits.linkBytes.value);
  } catch (e) {
    refuse('the link\'s scenario is damaged and can\'t be unpacked');
    return;
  }
  if (bytes === null) {
    say(`Not replayed: ${limits.linkBytes.refusal(name)}`);
    return;
  }
  await exclusive(async (me) => {
    if (!replayOrSay(bytes, given)) return;
    // the frames before the one shared run untraced, as a seek runs them: a ten-minute session
    // opens in a second, where tracing and gzipping its gigabyte of trace took twenty
    playing = false;
    showStatus();
    M._retinue_open_at(frame);
    await runWork(me, `opening the link at frame ${frame}`);
    // a frame past the end opens on the last, traced from there
    if (!me.cancelled && shown() !== frame) {
      say(`Opened ${session.file} on frame ${shown()}, its last: the link's frame ${frame} ` +
          'lies past its end.');
    }
  });
}
on(window, 'hashchange', () => M && openLink(location.hash));
