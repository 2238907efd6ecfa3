// What browser.mjs's back ends share: a page of the two driver libraries, whose pages answer
// alike, and a browser that ends when this process does.
import { fileURLToPath } from 'node:url';

// The browser's command, run so that its process group ends when this process does
// (browser_outlived.sh), as the command and its arguments, started detached.
export const outlived = fileURLToPath(new URL('browser_outlived.sh', import.meta.url));

// The interface's names of keys, as the libraries name them: a character for those they
// name so, and for Space, which puppeteer-core names so only over Chromium's protocol.
const characters = { Comma: ',', Period: '.', Slash: '/', Space: ' ' };

// `page`, a playwright-core or a puppeteer-core page, as browser.mjs drives it; `keys` names
// the keys its library names otherwise.
export function drivenPage(page, keys = {}) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return {
    errors: () => errors,
    goto: (url) => page.goto(url),
    // the function is called with its arguments in the page: each library hands it one
    evaluate: (source, args) => page.evaluate(`(${source})(...${JSON.stringify(args)})`),
    async keys(list) {
      for (const { down, key } of list) {
        const name = keys[key] ?? characters[key] ?? key;
        await (down ? page.keyboard.down(name) : page.keyboard.up(name));
      }
    },
    click: (x, y) => page.mouse.click(x, y),
    close: () => page.close(),
  };
}
