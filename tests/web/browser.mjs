// What a test needs of a browser, the same in Chromium, Firefox and WebKit: open the page from
// file:// with a link's hash, run a function in it, press keys, click a control by its role and
// name, take the file a control downloads, and read what the page threw. One back end an engine:
//   chromium  Debian's headless Chromium, driven by playwright-core over its DevTools protocol
//             (browser_chromium.mjs); the suite's shared browser when RETINUE_BROWSER names it
//   firefox   Debian's Firefox ESR, headless, driven by puppeteer-core over WebDriver BiDi, which
//             Firefox speaks itself: no geckodriver (browser_firefox.mjs)
//   webkit    WebKitGTK's MiniBrowser under Xvfb, driven through Debian's WebKitWebDriver over
//             W3C WebDriver, in plain HTTP: no library (browser_webkit.mjs)
//
// Tests that need more of Chromium than this (hovers, file fields, real downloads) take
// Playwright's page from openPage below.
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { openChromium } from './browser_chromium.mjs';

export { chromiumPath, flags } from './browser_chromium.mjs';

export const engines = ['chromium', 'firefox', 'webkit'];

// The page's file, checked.
export function indexUrl(distDir) {
  const index = resolve(distDir, 'index.html');
  if (!existsSync(index)) throw new Error(`${index} is missing: build the web preset first`);
  return pathToFileURL(index).href;
}

// Opens dist/web/index.html in Chromium, with `hash` after it (a shared link's), and waits until
// the page has loaded the module and its faces and is playing, or has opened the link (unless
// `ready` is false). Returns {browser, page, errors}, Playwright's: errors collects what the page
// threw or wrote to its console as an error. Its browser's close() ends all this process opened.
export async function openPage(distDir, { width = 1600, height = 900, hash = '', ready = true } = {}) {
  const url = indexUrl(distDir) + hash;
  const browser = await openChromium();
  try {
    const page = await browser.newPage({ viewport: { width, height } });
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(url);
    if (ready) await page.evaluate(() => window.retinue.ready);
    return { browser, page, errors };
  } catch (e) {
    await browser.close();
    throw e;
  }
}

// The bytes of a Playwright download, read through the browser's connection, which a shared
// browser's downloads need: they are kept where that browser runs.
export async function downloadedBytes(download) {
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  return Buffer.concat(chunks);
}

// The browser of `engine`, started (or, for Chromium, the suite's, reached): an Engine, whose
// open() opens the page and whose close() ends all this process opened in it.
export async function openEngine(engine, distDir) {
  const url = indexUrl(distDir);
  switch (engine) {
    case 'chromium': return new Engine('chromium', url, (await import('./browser_chromium.mjs')).chromiumBackEnd);
    case 'firefox': return new Engine('firefox', url, (await import('./browser_firefox.mjs')).firefoxBackEnd);
    case 'webkit': return new Engine('webkit', url, (await import('./browser_webkit.mjs')).webkitBackEnd);
    default: throw new Error(`no engine '${engine}': one of ${engines.join(', ')}`);
  }
}

class Engine {
  constructor(name, url, backEnd) {
    this.name = name;
    this.url = url;
    this.backEnd = backEnd;
    this.started = null;
  }

  // A page of its own, opened at the page's address with `hash`, as wide and high as asked (its
  // viewport), and waited for as openPage waits, unless `ready` is false. `hash` may be a whole
  // address too, as retinue.link() gives it.
  async open({ hash = '', width = 1600, height = 900, ready = true } = {}) {
    this.started ??= this.backEnd();
    const browser = await this.started;
    const url = hash.startsWith('file:') ? hash : this.url + hash;
    const page = new Page(await browser.newPage({ width, height }));
    await page.driver.goto(url);
    if (ready) await page.evaluate(() => window.retinue.ready);
    return page;
  }

  async close() {
    if (this.started) await (await this.started).close();
  }
}

// The keys a test presses, by their names in the DOM's KeyboardEvent.code where the key has one;
// a press may hold modifiers, 'Shift+Enter'. Each back end sends them as its protocol names them.
export const keyNames = new Set([
  'End', 'Home', 'Enter', 'Escape', 'Space', 'Backspace', 'Shift',
  'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Comma', 'Period', 'Slash',
  ...Array.from({ length: 10 }, (_, d) => `Numpad${d}`),
]);
function keysOf(press) {
  const keys = press.split('+');
  for (const key of keys) if (!keyNames.has(key)) throw new Error(`no key '${key}' in browser.mjs`);
  return keys;
}

// In the page: the control whose role and accessible name are these, as a person finds it (the
// role implicit in its element, the name its aria-label, its <label> or its text), and where its
// middle is in the viewport; or null. Its text is what a test says of it when it is missing.
function locate(role, name) {
  const implicit = (e) => {
    if (e.getAttribute('role')) return e.getAttribute('role');
    switch (e.localName) {
      case 'button': return 'button';
      case 'select': return 'combobox';
      case 'a': return e.hasAttribute('href') ? 'link' : '';
      case 'input':
        return { range: 'slider', checkbox: 'checkbox', button: 'button', file: 'button' }[e.type] ?? 'textbox';
      default: return '';
    }
  };
  const nameOf = (e) => {
    const text = e.getAttribute('aria-label') ??
      (e.labels && e.labels.length ? e.labels[0].textContent : e.textContent);
    return text.replace(/\s+/g, ' ').trim();
  };
  for (const e of document.querySelectorAll('body *')) {
    if (e.closest('[hidden]') || (role && implicit(e) !== role) || nameOf(e) !== name) continue;
    e.scrollIntoView({ block: 'nearest' });
    const box = e.getBoundingClientRect();
    return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
  }
  return null;
}

// In the page: the downloads it starts are taken rather than saved, each {name, base64} when its
// bytes are read. The page saves a file with a link to a Blob that it clicks: the click is kept
// from saving, and the Blob read in its place. A browser driven over WebDriver saves nowhere a
// test can read, so every engine takes its downloads so.
function takeDownloads() {
  if (window.retinueDownloads) return;
  window.retinueDownloads = [];
  document.addEventListener('click', (e) => {
    const a = e.target instanceof HTMLAnchorElement && e.target.hasAttribute('download') ? e.target : null;
    if (!a) return;
    e.preventDefault();
    window.retinueDownloads.push(fetch(a.href).then((r) => r.arrayBuffer()).then((buffer) => {
      const bytes = new Uint8Array(buffer);
      const parts = [];
      for (let i = 0; i < bytes.length; i += 0x8000)
        parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
      return { name: a.download, base64: btoa(parts.join('')) };
    }));
  }, true);
}

// A page in one engine. `driver` is its back end's: goto(url), evaluate(source, args),
// keys([{down, key}]), click(x, y), errors(), close().
class Page {
  constructor(driver) {
    this.driver = driver;
  }

  // What the page threw or wrote to its console as an error, since it was opened.
  async errors() {
    return this.driver.errors();
  }

  // `fn` run in the page with `args` (JSON's kinds), and its value, a promise's awaited.
  evaluate(fn, ...args) {
    return this.driver.evaluate(String(fn), args);
  }

  // What `fn` gives in the page once it gives something, polled; throws after `timeout` ms.
  async waitFor(fn, { args = [], timeout = 30000, what = String(fn) } = {}) {
    const until = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${what}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  async press(press) {
    const keys = keysOf(press);
    await this.driver.keys([...keys.map((key) => ({ down: true, key })),
      ...keys.reverse().map((key) => ({ down: false, key }))]);
  }

  down(key) {
    return this.driver.keys(keysOf(key).map((k) => ({ down: true, key: k })));
  }

  up(key) {
    return this.driver.keys(keysOf(key).map((k) => ({ down: false, key: k })));
  }

  // A real click, the pointer's, on the middle of the control with this role and name (any role
  // when none is given).
  async click({ role = '', name }) {
    const at = await this.evaluate(locate, role, name);
    if (!at) throw new Error(`no ${role || 'control'} named "${name}" shown on the page`);
    await this.driver.click(at.x, at.y);
  }

  // The file a click on the control saves: {name, bytes}.
  async download(control) {
    await this.evaluate(takeDownloads);
    const before = await this.evaluate(() => window.retinueDownloads.length);
    await this.click(control);
    await this.waitFor((n) => window.retinueDownloads.length > n,
      { args: [before], what: `a download from "${control.name}"` });
    const file = await this.evaluate((n) => window.retinueDownloads[n], before);
    return { name: file.name, bytes: Buffer.from(file.base64, 'base64') };
  }

  close() {
    return this.driver.close();
  }
}
