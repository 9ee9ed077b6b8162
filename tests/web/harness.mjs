// What every browser test of the site shares: the site served on the loopback address, one
// browser (MIRT_BROWSER: chromium or firefox) for the whole file, a page per test that records
// every script error, and reading the pages back as a user sees them. Every wait is bounded.
import { after, before } from "node:test";
import { launch } from "./browser.mjs";
import { serve } from "./static_server.mjs";

export const browserName = process.env.MIRT_BROWSER || "chromium";
const site = process.env.MIRT_WEB_SITE;
if (!site) throw new Error("MIRT_WEB_SITE names the built site's folder");

// The longest any one thing in a page may take before a test gives up on it.
export const patience = 15000;

let server;
let running;
before(async () => {
  server = await serve(site);
  running = await launch(browserName);
});
after(async () => {
  await running?.close();
  await server?.close();
});

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls check() until it gives something other than undefined, false or null.
export async function until(what, check, limit = patience) {
  const deadline = Date.now() + limit;
  for (;;) {
    const value = await check();
    if (value !== undefined && value !== false && value !== null) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${limit} ms waiting for ${what}`);
    await sleep(25);
  }
}

// Opens a program's page (or the index: name "index") with a viewport of the given size;
// resolves to {page, errors}, errors being every uncaught script error the page reports.
export async function open(name, { query = "", width = 1100, height = 900 } = {}) {
  const page = await running.browser.newPage();
  await page.setViewport({ width, height });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error.message || error)));
  await page.goto(`${server.url}${name}.html${query}`, { timeout: patience });
  return { page, errors };
}

// The rows of the screen that shows (the PC screen, or the text window's cells), as text.
export function rows(page) {
  return page.$$eval(".screen:not([hidden]) .row", (elements) => elements.map((e) => e.textContent));
}

// How many frames that changed a cell the screen has shown; 0 while no screen shows (a window
// before its first use).
export function frames(page) {
  return page.$$eval(".screen:not([hidden])", ([e]) => Number(e?.dataset.frames || 0));
}

// Waits for a frame after the given count whose rows end with the prompt, and gives its rows.
export async function pageAfter(page, frameCount) {
  return until(`a page after frame ${frameCount}`, async () => {
    if ((await frames(page)) <= frameCount) return null;
    const shown = await rows(page);
    return shown.some((row) => row.startsWith("more?")) ? shown : null;
  });
}

export function status(page) {
  return page.$eval("#status", (e) => e.textContent);
}

export function waitForStatus(page) {
  return until("the exit status", async () => (await status(page)) || null);
}

export function windowTitle(page) {
  return page.$eval("#text-window .title", (e) => e.textContent);
}

// A key press as the browser's own key events, sent to the page with no click first. A
// character beyond the driver's US keyboard goes to Chromium as the key event itself.
export async function press(page, key, modifiers = []) {
  if (browserName === "chromium" && key.length === 1 && key > "~") {
    const cdp = await page.createCDPSession();
    await cdp.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key });
    await cdp.send("Input.dispatchKeyEvent", { type: "keyUp", key });
    await cdp.detach();
    return;
  }
  for (const modifier of modifiers) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of modifiers.reverse()) await page.keyboard.up(modifier);
}

// The lines of the sample verse as the programs store them.
export const sample = await (async () => {
  const { readFile } = await import("node:fs/promises");
  const { fileURLToPath } = await import("node:url");
  const path = fileURLToPath(new URL("../../examples/mirt.dta", import.meta.url));
  return (await readFile(path, "latin1")).split("\n").map((line) => line.replace(/\r/g, ""))
    .filter((line, index, all) => index < all.length - 1 || line !== "");
})();

// The indent of a page: max(1, (80 - widest) / 2) spaces, the division truncated.
export function indentFor(lines) {
  const widest = Math.max(1, ...lines.map((line) => line.length));
  return " ".repeat(Math.max(1, Math.trunc((80 - widest) / 2)));
}
