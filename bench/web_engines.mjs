// The page in each engine, as the page's tests meet it: the browser started and the page opened
// until it is ready; a second page opened in the same browser; the tour replayed as fast as it
// runs and its trace carried out, as web-run.sh does; and the tour opened as a link on its last
// frame, its 3,300 frames run untraced. Each a fresh browser a run; wall time, median of the
// runs, with the fastest and slowest.
//
//   node bench/web_engines.mjs [DIST_DIR [RUNS [ENGINE...]]]   (build the web preset first)
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateRawSync } from 'node:zlib';

import { engines, openEngine } from '../tests/web/browser.mjs';
import { replayTrace } from '../tests/web/replay.mjs';
import { median } from './figures.mjs';

const root = resolve(fileURLToPath(import.meta.url), '../..');
const [distDir = resolve(root, 'dist/web'), runs = '5', ...asked] = process.argv.slice(2);
const tour = readFileSync(resolve(root, 'scenarios/tour.keys'));
const link = `#v=1&frame=3299&name=tour.keys&keys=${deflateRawSync(tour).toString('base64url')}`;
const size = { width: 1024, height: 640 };

const timed = async (work) => {
  const started = performance.now();
  const value = await work();
  return [performance.now() - started, value];
};

const seconds = (list) => `${(median(list) / 1000).toFixed(2)} s ` +
  `(${(Math.min(...list) / 1000).toFixed(2)} to ${(Math.max(...list) / 1000).toFixed(2)})`;

for (const name of asked.length ? asked : engines) {
  const figures = { start: [], open: [], replay: [], link: [] };
  for (let run = 0; run < Number(runs); ++run) {
    const [start, engine] = await timed(async () => {
      const started = await openEngine(name, distDir);
      await (await started.open(size)).close();
      return started;
    });
    try {
      figures.start.push(start);
      const [open, page] = await timed(() => engine.open(size));
      figures.open.push(open);
      let bytes = 0;
      const [replay, refusal] = await timed(() => replayTrace(page, tour, 'tour.keys', (piece) => {
        bytes += piece.length;
      }));
      if (refusal || bytes < 60e6) throw new Error(`the tour: ${refusal || `${bytes} bytes of trace`}`);
      figures.replay.push(replay);
      const [opened, linked] = await timed(() => engine.open({ ...size, hash: link }));
      if (await linked.evaluate(() => window.retinue.frame()) !== 3299) throw new Error('the link');
      figures.link.push(opened);
    } finally {
      await engine.close();
    }
  }
  console.log(`${name}: the browser started and the page ready ${seconds(figures.start)}; ` +
    `a page more ${seconds(figures.open)}; the tour replayed and traced ${seconds(figures.replay)}; ` +
    `opened as a link on its last frame ${seconds(figures.link)}`);
}
