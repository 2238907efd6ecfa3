// Plays a scenario in the page, as fast as it runs, and writes the trace the page made.
//   node run_scenario.mjs DIST_DIR SCENARIO TRACE
// The trace comes out of the page a piece at a time, gzipped, never as one string. Exit status 0, or 2
// with one line on stderr.
import { openSync, closeSync, writeSync, readFileSync, renameSync, rmSync } from 'node:fs';

import { openEngine } from './browser.mjs';
import { replayTrace } from './replay.mjs';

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
let engine = null;
let out = -1;
let status = 0;
try {
  engine = await openEngine('chromium', distDir);
  const page = await engine.open();
  out = openSync(partial, 'w');
  const refusal = await replayTrace(page, bytes, scenario, (piece) => writeSync(out, piece));
  if (refusal) throw new Error(refusal);
  closeSync(out);
  out = -1;
  const faults = await page.evaluate(() => window.retinue.faults());
  const errors = await page.errors();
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
  if (engine) await engine.close();
}
process.exit(status);
