// The trace the page keeps, taken in pieces and each gzipped as it comes: with a menu open the
// plug-in writes a megabyte and more of it a second, a fiftieth of that once gzipped. The page
// keeps the newest traceBudget bytes of it, gzipped; the oldest pieces go first, a piece being
// whole frames, so what is kept starts at a frame and runs on to the last. It downloads plain or
// gzipped.
let traceBudget = 32e6;
let trace = null;         // {pieces, size (gzipped), dropped, nextFrame, bytes (as written)}

function freshTrace() {
  // zipping: the bytes taken and not yet gzipped; lastZipped: when the newest piece is
  trace = { pieces: [], size: 0, dropped: false, nextFrame: 0, bytes: 0, zipping: 0,
            lastZipped: null };
}

function megabytes(bytes) {
  return `${+(bytes / 1e6).toFixed(1)} MB`;
}

// Takes what the trace has grown by since it was last taken, when it is at least `atLeast`.
function takeTrace(atLeast) {
  const size = M._retinue_trace_size();
  if (size === 0 || size < atLeast) return null;
  const ptr = M._retinue_trace_data();
  const bytes = M.HEAPU8.slice(ptr, ptr + size);
  M._retinue_trace_taken();
  trace.bytes += size;
  return bytes;
}

// `bytes` through a compression or decompression stream, read as a Response. Damage is told by
// the reading alone: the writer's own promises, which fail with it, are let go.
function through(bytes, transform) {
  const writer = transform.writable.getWriter();
  writer.write(bytes).catch(() => {});
  writer.close().catch(() => {});
  return new Response(transform.readable);
}

function keepTrace(atLeast) {
  const kept = trace;
  const bytes = takeTrace(atLeast);
  if (!bytes) return;
  // taken between frames: the piece runs from the frame after the last piece (or the first
  // the trace holds, a link's) to the newest played. It counts once gzipped; until then it is
  // one of the few a frame or two takes to gzip.
  const piece = { firstFrame: Math.max(kept.nextFrame, M._retinue_trace_from()), size: 0 };
  kept.nextFrame = played();
  kept.pieces.push(piece);
  kept.zipping += bytes.length;
  piece.gzip = through(bytes, new CompressionStream('gzip')).arrayBuffer().then((b) => {
    kept.zipping -= bytes.length;
    piece.size = b.byteLength;
    if (kept.pieces.includes(piece)) {
      kept.size += piece.size;
      while (kept.size > traceBudget && kept.pieces.length > 1) {
        kept.size -= kept.pieces.shift().size;
        kept.dropped = true;
      }
      if (kept.dropped && kept === trace) quietly(showTraceSize);
    }
    return new Uint8Array(b);
  });
  kept.lastZipped = piece.gzip;
}

// The frames the trace kept holds, the last being the newest played; null before the first.
function traceFrames() {
  const last = played() - 1;
  if (last < 0) return null;
  const first = trace.pieces.length ? trace.pieces[0].firstFrame :
    Math.max(trace.nextFrame, M._retinue_trace_from());
  return { first, last };
}

// The trace kept, as it was written, and its name: NAME.jsonl when it is whole, else
// NAME.frames-FIRST-LAST.jsonl, the frames it holds: the newest, or a link's from its frame on.
// Gzipped, it is the pieces as they are kept, one gzip stream after another, which gzip -d and
// retinue-host diff read through: NAME.jsonl.gz.
async function traceDownload(gzipped = false) {
  keepTrace(0);
  // a piece still gzipping may drop older ones: name what is kept once they all count
  await Promise.all(trace.pieces.map((p) => p.gzip));
  const pieces = trace.pieces.slice();
  const frames = traceFrames();
  const parts = [];
  for (const zipped of await Promise.all(pieces.map((p) => p.gzip)))
    parts.push(gzipped ? zipped : await through(zipped, new DecompressionStream('gzip')).blob());
  const name = frames && frames.first > 0 ?
    `${session.name}.frames-${frames.first}-${frames.last}` : session.name;
  return gzipped ?
    { blob: new Blob(parts, { type: 'application/gzip' }), name: `${name}.jsonl.gz` } :
    { blob: new Blob(parts, { type: 'application/x-ndjson' }), name: `${name}.jsonl` };
}
