// Makes the README's pictures of the web pages: each program's page in headless Chromium, on
// the sample verse, at its first page. Writes docs/web-<program>.png.
//   node docs/web-screenshots.mjs [SITE_DIR]     (default build/web/site; ./run.sh web builds it)
import { fileURLToPath } from "node:url";
import { launch } from "../tests/web/browser.mjs";
import { serve } from "../tests/web/static_server.mjs";

const root = fileURLToPath(new URL("..", import.meta.url));
const site = process.argv[2] || `${root}build/web/site`;
const server = await serve(site);
const { browser, close } = await launch("chromium");
try {
  for (const program of ["mirtcolor", "mirtc", "mirtcwin", "winmirt"]) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 700 });
    await page.goto(`${server.url}${program}.html`);
    await page.waitForFunction(() => Array.from(document.querySelectorAll(".screen:not([hidden]) .row"))
      .some((row) => row.textContent.startsWith("more?")), { timeout: 15000 });
    await page.screenshot({ path: `${root}docs/web-${program}.png` });
    await page.close();
  }
} finally {
  await close();
  await server.close();
}
