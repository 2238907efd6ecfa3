// WebKit: WebKitGTK's MiniBrowser, driven through Debian's WebKitWebDriver over W3C WebDriver,
// plain HTTP and JSON, which node's fetch speaks without a library. The back end of browser.mjs.
//
// MiniBrowser draws into a window, so it runs on a display of its own, Xvfb's (xvfb-run).
// WebKitWebDriver takes one session at a time, and a session is one browser: each process that
// opens WebKit starts its own.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { setTimeout as sleep } from 'node:timers/promises';

import { outlived } from './browser_drivers.mjs';

export const webkitDriverPath = process.env.RETINUE_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';

// The interface's names of keys, as WebDriver names them: a code point of its own for each key
// that types no character. Enter is the main one, U+E006 (U+E007 is the keypad's, though WebKit
// gives both the code Enter).
const keyValues = {
  Backspace: '\uE003', Enter: '\uE006', Shift: '\uE008', Escape: '\uE00C', Space: '\uE00D',
  End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Comma: ',', Period: '.', Slash: '/',
};
for (let d = 0; d <= 9; ++d) keyValues[`Numpad${d}`] = String.fromCharCode(0xE01A + d);

// A port no one listens on now.
function freePort() {
  return new Promise((done, fail) => {
    const server = createServer().once('error', fail).listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

// The script a page runs for evaluate(): `source` called with `args`, its value or its error
// handed back as WebDriver's asynchronous script ends, with its last argument.
const evaluated = (source, args) => `const done = arguments[arguments.length - 1];
Promise.resolve().then(() => (${source})(...${JSON.stringify(args)})).then(
  (value) => done({ value: value === undefined ? null : value }),
  (e) => done({ error: String(e && e.message !== undefined ? e.message : e) }));`;

// What the page throws or writes to its console as an error, kept in the page: WebDriver has no
// way to hear them. Set as the page has loaded, it hears nothing of the load itself, which the
// page's ready tells.
function keepErrors() {
  if (window.retinueErrors) return;
  const errors = window.retinueErrors = [];
  window.addEventListener('error', (e) => errors.push(String(e.error ?? e.message)));
  window.addEventListener('unhandledrejection', (e) => errors.push(String(e.reason)));
  const error = console.error;
  console.error = (...args) => {
    errors.push(args.map(String).join(' '));
    error.apply(console, args);
  };
}

export async function webkitBackEnd() {
  if (!existsSync(webkitDriverPath)) throw new Error(`${webkitDriverPath} is missing: install webkit2gtk-driver`);
  const port = await freePort();
  const driver = spawn(outlived, ['xvfb-run', '--auto-servernum', '--server-args=-screen 0 1920x1200x24',
    webkitDriverPath, `--port=${port}`], { detached: true, stdio: ['ignore', 'ignore', 'inherit'] });
  let ended = false;
  driver.on('exit', () => { ended = true; });
  const end = () => {
    try {
      process.kill(-driver.pid, 'SIGTERM');
    } catch {}
  };

  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body) => {
    const response = await fetch(base + path, {
      method, headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (value && value.error) throw new Error(`WebDriver ${path}: ${value.error}: ${value.message}`);
    return value;
  };
  let session;
  try {
    for (let waited = 0; ; waited += 50) {
      if (ended) throw new Error('WebKitWebDriver ended as it started');
      if (waited > 60000) throw new Error('WebKitWebDriver did not start');
      try {
        await call('GET', '/status');
        break;
      } catch {
        await sleep(50);
      }
    }
    ({ sessionId: session } = await call('POST', '/session', { capabilities: { alwaysMatch: {} } }));
    // no time limit on a script: a replay runs as long as it runs, and the test's own limit holds
    await call('POST', `/session/${session}/timeouts`, { script: null });
  } catch (e) {
    end();
    throw e;
  }
  const at = `/session/${session}`;

  // One command at a time, in the window it is for: the session has one window current.
  let queue = Promise.resolve();
  let current = await call('GET', `${at}/window`);
  // a window no page has: the session's own at first. The last window closed ends the session,
  // so it is kept blank for the next page instead.
  let spare = current;
  let windows = 1;
  const inWindow = (handle, work) => {
    const run = queue.then(async () => {
      if (handle !== current) {
        await call('POST', `${at}/window`, { handle });
        current = handle;
      }
      return work();
    });
    queue = run.catch(() => {});
    return run;
  };

  return {
    async close() {
      await call('DELETE', at).catch(() => {});
      end();
    },
    async newPage({ width, height }) {
      let handle = spare;
      spare = null;
      if (!handle) {
        ({ handle } = await inWindow(current, () => call('POST', `${at}/window/new`, { type: 'window' })));
        ++windows;
      }
      const evaluate = (source, args) => inWindow(handle, async () => {
        const out = await call('POST', `${at}/execute/async`, { script: evaluated(source, args), args: [] });
        if (out.error !== undefined) throw new Error(out.error);
        return out.value;
      });
      // the window's size is its frame's: the viewport is asked for, and the frame grown by
      // what the window's own chrome takes
      await inWindow(handle, () => call('POST', `${at}/window/rect`, { width, height }));
      const inner = await evaluate('() => [innerWidth, innerHeight]', []);
      await inWindow(handle, () => call('POST', `${at}/window/rect`,
        { width: 2 * width - inner[0], height: 2 * height - inner[1] }));
      const actions = (list) => inWindow(handle, () => call('POST', `${at}/actions`, { actions: [list] }));
      return {
        errors: () => evaluate('() => window.retinueErrors || []', []),
        async goto(url) {
          await inWindow(handle, () => call('POST', `${at}/url`, { url }));
          await evaluate(String(keepErrors), []);
        },
        evaluate,
        keys: (list) => actions({
          type: 'key', id: 'keyboard',
          actions: list.map(({ down, key }) => ({ type: down ? 'keyDown' : 'keyUp', value: keyValues[key] })),
        }),
        click: (x, y) => actions({
          type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
          actions: [{ type: 'pointerMove', x, y, origin: 'viewport' },
            { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
        }),
        close: () => inWindow(handle, async () => {
          if (windows > 1) {
            await call('DELETE', `${at}/window`);
            --windows;
          } else {
            await call('POST', `${at}/url`, { url: 'about:blank' });
            spare = handle;
          }
        }),
      };
    },
  };
}
