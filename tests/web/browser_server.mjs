// One browser that the page's tests share in a run of the suite: each test opens its pages in it
// (browser.mjs, through RETINUE_BROWSER) rather than starting a browser of its own, which costs
// more than most of them take to run. The suite starts it before them and stops it after them.
//
//   node browser_server.mjs start FILE   starts the browser, writes its address to FILE, returns
//   node browser_server.mjs stop FILE    stops it
//
// A browser whose suite ended without stopping it, killed say, stops itself within a second.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';

const [verb, file, suite] = process.argv.slice(2);
const pidFile = `${file}.pid`;

// A process that has ended but that no parent has yet reaped is not alive.
const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return !/^\d+ \(.*\) Z/.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return false;
  }
};

async function stop() {
  const pid = existsSync(pidFile) ? Number(readFileSync(pidFile, 'utf8')) : 0;
  if (pid > 0 && alive(pid)) {
    process.kill(pid, 'SIGTERM');
    for (let waited = 0; alive(pid) && waited < 10000; waited += 50) await sleep(50);
  }
  rmSync(file, { force: true });
  rmSync(pidFile, { force: true });
}

if (verb === 'start' && file) {
  await stop();  // one a killed run left
  // the suite, which started this, is the process the browser outlives by a second at most
  const server = spawn(process.execPath, [process.argv[1], 'serve', file, String(process.ppid)],
    { detached: true, stdio: 'ignore' });
  let ended = false;
  server.on('exit', () => { ended = true; });
  server.unref();
  for (let waited = 0; !existsSync(file); waited += 50) {
    if (ended || waited > 60000) {
      console.error('browser_server.mjs: the browser did not start');
      process.exit(1);
    }
    await sleep(50);
  }
  console.log(`a browser for the page's tests at ${readFileSync(file, 'utf8')}`);
  process.exit(0);
} else if (verb === 'serve' && file) {
  // the browser driver takes most of a second to load: only the server loads it
  const { chromium } = await import('playwright-core');
  const { chromiumPath, flags } = await import('./browser.mjs');
  const browser = await chromium.launchServer({
    executablePath: chromiumPath, headless: true, args: flags, handleSIGTERM: false,
  });
  let ending = false;
  const end = async () => {
    if (ending) return;
    ending = true;
    rmSync(file, { force: true });
    rmSync(pidFile, { force: true });
    await browser.close();
    process.exit(0);
  };
  process.on('SIGTERM', end);
  setInterval(() => { if (!alive(Number(suite))) end(); }, 1000);
  writeFileSync(pidFile, String(process.pid));
  writeFileSync(`${file}.partial`, browser.wsEndpoint());
  renameSync(`${file}.partial`, file);
} else if (verb === 'stop' && file) {
  await stop();
} else {
  console.error('usage: browser_server.mjs start|stop FILE');
  process.exit(2);
}
