// Plays a scenario in the page, as fast as it runs, and writes the trace the page made.
//   node run_scenario.mjs DIST_DIR SCENARIO TRACE
// The trace comes out of the page a piece at a time, gzipped, never as one string. Exit status 0, or 2
// with one line on stderr.
import { openSync, closeSync, writeSync, readFileSync, renameSync, rmSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';

import { openPage } from './browser.mjs';

const [distDir, scenario, tracePath] = process.argv.slice(2);
if (!tracePath) {
  console.error('usage: run_scenario.mjs DIST_DIR SCENARIO TRACE');
  process.exit(2);
}

let bytes;  // the file as it is, for the page to read as retinue-host run reads it
try {
  bytes = readFileSync(scenario);
} catch (e) {
  console.error(`web-run.sh: ${scenario}: cannot be read`);
  process.exit(2);
}

const partial = tracePath + '.partial';
let opened = null;
let out = -1;
let status = 0;
try {
  opened = await openPage(distDir);
  const { page, errors } = opened;
  const error = await page.evaluate(
    ([base64, name]) => window.retinue.replayDriven(
      Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)), name),
    [bytes.toString('base64'), scenario]);
  if (error) throw new Error(error);
  out = openSync(partial, 'w');
  for (;;) {
    const piece = await page.evaluate(() => window.retinue.tracePiece(8 << 20));
    if (piece.gzip) writeSync(out, gunzipSync(Buffer.from(piece.gzip, 'base64')));
    if (piece.ended) break;
  }
  closeSync(out);
  out = -1;
  const faults = await page.evaluate(() => window.retinue.faults());
  if (errors.length) throw new Error(`the page failed: ${errors[0]}`);
  renameSync(partial, tracePath);
  // as retinue-host run: a fault of the plug-in's is status 1, the trace written all the same
  if (faults.length) {
    console.error(`web-run.sh: fault: ${faults[0]}`);
    status = 1;
  }
} catch (e) {
  console.error('web-run.sh: ' + String(e.message || e).split('\n')[0]);
  status = 2;
} finally {
  if (out >= 0) closeSync(out);
  rmSync(partial, { force: true });
  if (opened) await opened.browser.close();
}
process.exit(status);
