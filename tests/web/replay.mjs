// A scenario replayed in the page as fast as it runs, and the trace the page made of it, carried
// out a piece at a time, gzipped, never as one string.
import { gunzipSync } from 'node:zlib';

// Replays `bytes`, a scenario file's, named `name`, in `page` (browser.mjs's), from a fresh load,
// and hands each piece of its trace to `write` as it comes. Returns the line the page refuses
// the scenario with, or null.
export async function replayTrace(page, bytes, name, write) {
  const refusal = await page.evaluate((base64, file) => window.retinue.replayDriven(
    Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)), file), bytes.toString('base64'), name);
  if (refusal) return refusal;
  for (;;) {
    const piece = await page.evaluate(() => window.retinue.tracePiece(8 << 20));
    if (piece.gzip) write(gunzipSync(Buffer.from(piece.gzip, 'base64')));
    if (piece.ended) return null;
  }
}
