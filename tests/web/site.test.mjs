// The site as a whole in a real browser: the index and its links, every page without a script
// error, a page that fits a phone's width with its 80 columns and offers on-screen keys, and a
// page that does not go back on the keys the program takes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { frames, open, pageAfter, press, rows, sleep, until, waitForStatus } from "./harness.mjs";

const programs = ["mirtcolor", "mirtc", "mirtcwin", "winmirt"];

test("the index shows the four programs, a line on each, and links them", async () => {
  const { page, errors } = await open("index");
  const items = await page.$$eval(".programs li", (elements) => elements.map((li) => ({
    link: li.querySelector("a").getAttribute("href"), text: li.textContent.trim(),
  })));
  assert.deepEqual(items.map((item) => item.link), programs.map((name) => `${name}.html`));
  for (const item of items) assert.ok(item.text.length > 40, `a line on ${item.link}`);
  await page.click('a[href="mirtcwin.html"]');
  await until("mirtcwin's page", async () => page.url().endsWith("/mirtcwin.html"));
  await pageAfter(page, 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test("every program's page loads its module and shows a page, with no script error", async () => {
  for (const name of programs) {
    const { page, errors } = await open(name);
    await pageAfter(page, 0);
    assert.equal(await page.$eval("body", (body) => body.dataset.state), "running");
    // A page shows its own program's screen and no other.
    const visible = async (selector) => (await page.$(selector)).isVisible();
    const window = name === "mirtcwin" || name === "winmirt";
    assert.equal(await visible("#text-window"), window, `${name}'s text window`);
    assert.equal(await visible("#pc-screen"), !window, `${name}'s PC screen`);
    assert.deepEqual(errors, [], name);
    await page.close();
  }
});

// The widths of the screen's rows, the widest first, and the page's.
function widths(page) {
  return page.evaluate(() => ({
    rows: Math.max(...Array.from(document.querySelectorAll(".screen:not([hidden]) .row"),
      (row) => row.getBoundingClientRect().right)),
    page: document.documentElement.clientWidth,
  }));
}

for (const name of ["mirtcolor", "winmirt"]) {
  test(`${name}: on a phone the 80 columns fit the width, and the on-screen keys page and end the run`, async () => {
    const { page, errors } = await open(name, { width: 390, height: 844 });
    const shown = await pageAfter(page, 0);
    assert.ok(shown.every((row) => row.length === 80), "80 columns a row");
    const { rows: right, page: width } = await widths(page);
    assert.ok(right <= width, `the rows end at ${right}, inside the page's ${width}`);
    assert.ok(right > width * 0.8, `the rows fill the width: ${right} of ${width}`);
    const next = await page.$('[data-key="Enter"]');
    assert.ok(await next.isVisible(), "the next page key shows");
    const before = await frames(page);
    await page.$eval('[data-key="Enter"]', (button) =>
      button.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, cancelable: true })));
    await pageAfter(page, before);
    await page.$eval('[data-key="Escape"]', (button) =>
      button.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true, cancelable: true })));
    if (name === "winmirt") {
      await until("the inactive window", async () =>
        (await page.$eval("#text-window .title", (e) => e.textContent)).startsWith("(Inactive"));
      await page.click("#text-window .close");
    }
    assert.equal(await waitForStatus(page), "exit status 0");
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test("mirtcolor: the page does not go back, zoom or reload on the keys the program takes", async () => {
  const { page, errors } = await open("index");
  await page.click('a[href="mirtcolor.html"]');
  await until("mirtcolor's page", async () => page.url().endsWith("/mirtcolor.html"));
  await pageAfter(page, 0);
  const zoom = () => page.evaluate(() => window.devicePixelRatio);
  const before = { zoom: await zoom(), count: await frames(page) };
  for (const [key, modifiers] of [["ArrowLeft", ["Alt"]], ["Backspace", []], ["=", ["Control"]], ["F5", []]]) {
    await press(page, key, modifiers);
  }
  await until("four more pages", async () => (await frames(page)) >= before.count + 4);
  await sleep(300);
  assert.ok(page.url().endsWith("/mirtcolor.html"), `still on the page: ${page.url()}`);
  assert.equal(await zoom(), before.zoom);
  assert.equal((await rows(page))[24].trimEnd(), "more?");
  assert.deepEqual(errors, []);
  await page.close();
});
