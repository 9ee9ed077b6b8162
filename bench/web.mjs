// The web build's figures: the bytes a browser fetches for each program's page, gzipped as a
// server would send them, and in Chromium and Firefox ESR the time from the start of loading a
// page to its first page of verse, and from a key to the next page. Both times end at the
// browser's next animation frame after the page stands in the document, the frame that shows
// it; a key's time starts at its keydown event, so the driver's own delay is not counted. The
// key's time to the page standing in the document, before the frame, is the program's own work.
//   node bench/web.mjs SITE_DIR RUNS KEYS     (MIRT_BROWSERS="chromium firefox", the default)
// prints lines "NAME VALUE": site_gzip_bytes, PROGRAM_gzip_bytes, and per browser and program
// BROWSER_PROGRAM_first_page_ms, BROWSER_PROGRAM_key_page_ms and BROWSER_PROGRAM_key_document_ms,
// each a median.
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launch } from "../tests/web/browser.mjs";
import { serve } from "../tests/web/static_server.mjs";

const [site, runs = "5", keys = "30"] = process.argv.slice(2);
const programs = ["mirtcolor", "mirtc", "mirtcwin", "winmirt"];

const gzipped = async (file) => gzipSync(await readFile(join(site, file)), { level: 9 }).length;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const print = (name, value) => console.log(`${name} ${Number(value.toFixed(2))}`);

const files = (await readdir(site)).filter((file) => /\.(html|js|css|wasm)$/.test(file));
let total = 0;
for (const file of files) total += await gzipped(file);
print("site_gzip_bytes", total);
for (const program of programs) {
  let bytes = 0;
  for (const file of [`${program}.html`, `${program}.js`, `${program}.wasm`, "device.js", "page.js", "site.css"]) {
    bytes += await gzipped(file);
  }
  print(`${program}_gzip_bytes`, bytes);
}

// Installed before the page's own scripts: the first keydown listener on the window, and an
// observer of the screen that notes when a whole page (its prompt on the bottom row) stands.
function timePages() {
  window.mirtTimes = { firstPage: null, keyPages: [], keyDocument: [] };
  let keyAt = null;
  let waiting = false;
  addEventListener("keydown", (event) => { keyAt = event.timeStamp; }, true);
  const pageStands = () => {
    const rows = document.querySelectorAll(".screen:not([hidden]) .row");
    return rows.length === 25 && rows[24].textContent.startsWith("more?");
  };
  const observe = () => {
    new MutationObserver(() => {
      if (waiting || !pageStands()) return;
      if (window.mirtTimes.firstPage !== null && keyAt === null) return;
      waiting = true;
      const started = keyAt;
      keyAt = null;
      if (started !== null) window.mirtTimes.keyDocument.push(performance.now() - started);
      requestAnimationFrame(() => {
        waiting = false;
        const now = performance.now();
        if (window.mirtTimes.firstPage === null) window.mirtTimes.firstPage = now;
        else window.mirtTimes.keyPages.push(now - started);
      });
    }).observe(document.body, { childList: true, subtree: true, characterData: true });
  };
  if (document.body) observe(); else addEventListener("DOMContentLoaded", observe);
}

const server = await serve(site);
try {
  for (const browserName of (process.env.MIRT_BROWSERS || "chromium firefox").split(" ")) {
    const { browser, close } = await launch(browserName);
    try {
      for (const program of programs) {
        const firstPages = [];
        const keyPages = [];
        const keyDocument = [];
        for (let run = 0; run < Number(runs); ++run) {
          // A fresh context each run: nothing of the site comes from the browser's cache.
          const context = await browser.createBrowserContext();
          const page = await context.newPage();
          // The page in front: a browser paints a page behind others seldom, if at all.
          await page.bringToFront();
          await page.evaluateOnNewDocument(timePages);
          await page.goto(`${server.url}${program}.html`);
          await page.waitForFunction(() => window.mirtTimes.firstPage !== null, { timeout: 15000 });
          firstPages.push(await page.evaluate(() => window.mirtTimes.firstPage));
          for (let key = 0; key < Number(keys); ++key) {
            await page.keyboard.press("x");
            await page.waitForFunction((count) => window.mirtTimes.keyPages.length > count,
              { timeout: 15000, polling: 5 }, key);
          }
          keyPages.push(...await page.evaluate(() => window.mirtTimes.keyPages));
          keyDocument.push(...await page.evaluate(() => window.mirtTimes.keyDocument));
          await context.close();
        }
        print(`${browserName}_${program}_first_page_ms`, median(firstPages));
        print(`${browserName}_${program}_key_page_ms`, median(keyPages));
        print(`${browserName}_${program}_key_document_ms`, median(keyDocument));
      }
    } finally {
      await close();
    }
  }
} finally {
  await server.close();
}
