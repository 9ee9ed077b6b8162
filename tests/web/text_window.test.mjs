// mirtcwin and winmirt in a real browser: the window in the page, its title and its cells read
// back from the page, a page for each key that types a character, the view keys and the scroll
// bars of a window made smaller, the inactive window after Escape or Ctrl+C, and the status the
// run ends with once the window is closed.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  frames, indentFor, open, pageAfter, press, rows, sample, sleep, status, until, waitForStatus,
  windowTitle,
} from "./harness.mjs";

const programs = ["mirtcwin", "winmirt"];

// 24 rows of verse, each the indent and a stored line, and the prompt on the 25th: mirtcwin
// writes 25 lines and its last line end scrolls the first away, winmirt writes 24.
function assertPage(shown) {
  assert.equal(shown.length, 25);
  const indent = indentFor(sample);
  for (const row of shown.slice(0, 24)) {
    const text = row.trimEnd();
    assert.ok(text.startsWith(indent) && text[indent.length] !== " ", `indented: ${JSON.stringify(text)}`);
    assert.ok(sample.includes(text.slice(indent.length)), `a stored line: ${JSON.stringify(text)}`);
  }
  assert.equal(shown[24].trimEnd(), "more?");
}

function closeWindow(page) {
  return page.click("#text-window .close");
}

function windowShown(page) {
  return page.$eval("#text-window", (element) => !element.hidden);
}

for (const name of programs) {
  test(`${name}: the window titled with the program's name, a page, and a page for each key that types a character`, async () => {
    const { page, errors } = await open(name);
    assertPage(await pageAfter(page, 0));
    assert.equal(await windowTitle(page), name);
    for (const key of ["a", " ", "Enter", "é"]) {
      const before = await frames(page);
      await press(page, key);
      assertPage(await pageAfter(page, before));
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${name}: keys without a character answer no prompt`, async () => {
    const { page, errors } = await open(name);
    await pageAfter(page, 0);
    const shown = await rows(page);
    for (const key of ["ArrowDown", "PageDown", "F1", "Shift", "Home"]) await press(page, key);
    await sleep(300);
    assert.deepEqual(await rows(page), shown, "the same page");
    const before = await frames(page);
    await press(page, "b");
    await pageAfter(page, before);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${name}: Escape clears the window and leaves it inactive; closing it ends the run with status 0`, async () => {
    const { page, errors } = await open(name);
    await pageAfter(page, 0);
    await press(page, "Escape");
    await until("the inactive title", async () => (await windowTitle(page)) === `(Inactive ${name})`);
    assert.ok((await rows(page)).every((row) => row.trim() === ""), "the window is cleared");
    assert.equal(await status(page), "", "the run goes on while the window is open");
    // An inactive window reads no keys.
    await press(page, "x");
    await sleep(200);
    assert.equal(await windowTitle(page), `(Inactive ${name})`);
    await closeWindow(page);
    assert.equal(await waitForStatus(page), "exit status 0");
    assert.equal(await windowShown(page), false);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${name}: Ctrl+C ends the run with 255, the page kept in the inactive window`, async () => {
    const { page, errors } = await open(name);
    const shown = await pageAfter(page, 0);
    await press(page, "c", ["Control"]);
    await until("the inactive title", async () => (await windowTitle(page)) === `(Inactive ${name})`);
    assert.deepEqual(await rows(page), shown);
    await closeWindow(page);
    assert.equal(await waitForStatus(page), "exit status 255");
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${name}: closing the running window ends the run at once with 255`, async () => {
    const { page, errors } = await open(name);
    await pageAfter(page, 0);
    await closeWindow(page);
    assert.equal(await waitForStatus(page), "exit status 255");
    assert.equal(await windowShown(page), false);
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// The client area's scroll position in cells, as the view's origin.
function viewOrigin(page) {
  return page.$eval("#text-window .client", (client) => {
    const grid = client.querySelector(".grid").getBoundingClientRect();
    return { column: Math.round(client.scrollLeft / (grid.width / 80)),
      row: Math.round(client.scrollTop / (grid.height / 25)) };
  });
}

test("mirtcwin: a window made smaller follows the cursor, its view keys and scroll bars move the view", async () => {
  const { page, errors } = await open("mirtcwin");
  await pageAfter(page, 0);
  // The user drags the window smaller: 40 by 10 cells.
  await page.$eval("#text-window .client", (client) => {
    const grid = client.querySelector(".grid").getBoundingClientRect();
    client.style.width = `${(grid.width / 80) * 40 + (client.offsetWidth - client.clientWidth)}px`;
    client.style.height = `${(grid.height / 25) * 10 + (client.offsetHeight - client.clientHeight)}px`;
  });
  // The next page's key read shows the cursor's cell, the prompt at the bottom left.
  let before = await frames(page);
  await press(page, "a");
  await pageAfter(page, before);
  await until("the view at the prompt", async () => (await viewOrigin(page)).row === 15);
  await press(page, "Home");
  await until("the view at the top left", async () => {
    const origin = await viewOrigin(page);
    return origin.row === 0 && origin.column === 0;
  });
  await press(page, "ArrowDown");
  await press(page, "ArrowRight");
  await until("the view one cell on each way", async () => {
    const origin = await viewOrigin(page);
    return origin.row === 1 && origin.column === 1;
  });
  // The scroll bar moves the view, and the program's view with it: the next arrow moves on from
  // where the scroll bar left it.
  await page.$eval("#text-window .client", (client) => {
    client.scrollTop = (client.querySelector(".grid").getBoundingClientRect().height / 25) * 5;
  });
  await until("the scrolled view", async () => (await viewOrigin(page)).row === 5);
  await sleep(100);
  await press(page, "ArrowDown");
  await until("the view one row below the scrolled one", async () => (await viewOrigin(page)).row === 6);
  before = await frames(page);
  await press(page, "b");
  await pageAfter(page, before);
  assert.deepEqual(errors, []);
  await page.close();
});
