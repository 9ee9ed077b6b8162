// mirtcolor and mirtc in a real browser: the page read back from the page's own text, a page
// for each key, mirtcolor's colours from the page's computed styles, Escape and the exit status.
import assert from "node:assert/strict";
import { test } from "node:test";
import {
  frames, indentFor, open, pageAfter, press, rows, sample, sleep, status, waitForStatus,
} from "./harness.mjs";

const programs = ["mirtcolor", "mirtc"];

// A page as the user reads it: 24 rows of verse, each the indent and a stored line, and the
// prompt on the bottom row. mirtcolor writes 25 lines, and the last line end scrolls the first
// off the screen; mirtc writes 24.
function assertPage(shown) {
  assert.equal(shown.length, 25, "the screen has 25 rows");
  const indent = indentFor(sample);
  shown.forEach((row) => assert.equal(row.length, 80, `a row is 80 cells: ${JSON.stringify(row)}`));
  for (const row of shown.slice(0, 24)) {
    const text = row.trimEnd();
    assert.ok(text.startsWith(indent) && text[indent.length] !== " ", `indented by ${indent.length}: ${JSON.stringify(text)}`);
    assert.ok(sample.includes(text.slice(indent.length)), `a stored line: ${JSON.stringify(text)}`);
  }
  assert.equal(shown[24].trimEnd(), "more?", "the prompt stands on the bottom row");
}

for (const name of programs) {
  test(`${name}: the first page, its rows, indent and prompt`, async () => {
    const { page, errors } = await open(name);
    assertPage(await pageAfter(page, 0));
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${name}: every key is one page, a key without a character included; Escape ends the run with status 0 on a cleared screen`, async () => {
    const { page, errors } = await open(name);
    await pageAfter(page, 0);
    const keys = [[" "], ["Enter"], ["a"], ["ArrowDown"], ["F5"], ["c", ["Control"]], ["Backspace"], ["Tab"]];
    for (const [key, modifiers] of keys) {
      const before = await frames(page);
      await press(page, key, modifiers);
      assertPage(await pageAfter(page, before));
      // A two-code key is read as two key reads; it still shows exactly one new page.
      assert.equal(await status(page), "", `${key} did not end the run`);
    }
    await press(page, "Escape");
    assert.equal(await waitForStatus(page), "exit status 0");
    const cleared = await rows(page);
    assert.ok(cleared.every((row) => row.trim() === ""), "the screen is cleared at the end");
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${name}: keys typed ahead answer the prompts in order, Escape among them ends the run at its turn`, async () => {
    const { page, errors } = await open(name);
    await pageAfter(page, 0);
    const before = await frames(page);
    for (const key of ["x", "y", "Escape"]) await press(page, key);
    assert.equal(await waitForStatus(page), "exit status 0");
    assert.ok((await frames(page)) >= before + 3, "two more pages, then the final clear");
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${name}: the page does not scroll on the keys the program takes`, async () => {
    const { page, errors } = await open(name, { width: 900, height: 300 });
    await pageAfter(page, 0);
    for (const key of [" ", "ArrowDown", "PageDown", "End"]) {
      const before = await frames(page);
      await press(page, key);
      await pageAfter(page, before);
      assert.equal(await page.evaluate(() => window.scrollY), 0, `${key} left the page where it was`);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });
}

// The page's computed colours of every run of cells, row by row.
function colours(page) {
  return page.$$eval("#pc-screen .row", (elements) => elements.map((row) =>
    Array.from(row.children, (span) => {
      const style = getComputedStyle(span);
      return { color: style.color, background: style.backgroundColor, cells: span.textContent.length };
    })));
}

const vga = ["rgb(0, 0, 0)", "rgb(0, 0, 170)", "rgb(0, 170, 0)", "rgb(0, 170, 170)",
  "rgb(170, 0, 0)", "rgb(170, 0, 170)", "rgb(170, 85, 0)", "rgb(170, 170, 170)",
  "rgb(85, 85, 85)", "rgb(85, 85, 255)", "rgb(85, 255, 85)", "rgb(85, 255, 255)",
  "rgb(255, 85, 85)", "rgb(255, 85, 255)", "rgb(255, 255, 85)"];

test("mirtcolor: each page in one colour pair, foreground 0-14 on background 0-7, never the same colour; light grey on black after Escape", async () => {
  const { page, errors } = await open("mirtcolor");
  const pairs = new Set();
  await pageAfter(page, 0);
  for (let shown = 0; shown < 12; ++shown) {
    if (shown > 0) {
      const before = await frames(page);
      await press(page, " ");
      await pageAfter(page, before);
    }
    const runs = (await colours(page)).flat();
    assert.equal(runs.reduce((sum, run) => sum + run.cells, 0), 80 * 25, "the runs cover every cell");
    const [{ color, background }] = runs;
    assert.ok(runs.every((run) => run.color === color && run.background === background),
      "the whole page is in one colour pair, to the edges");
    assert.ok(vga.includes(color), `a foreground of the PC's: ${color}`);
    assert.ok(vga.slice(0, 8).includes(background), `a background 0-7: ${background}`);
    assert.notEqual(color, background);
    pairs.add(`${color} on ${background}`);
  }
  assert.ok(pairs.size > 1, "the pages change colours");
  await press(page, "Escape");
  await waitForStatus(page);
  const runs = (await colours(page)).flat();
  assert.ok(runs.every((run) => run.color === vga[7] && run.background === vga[0]));
  assert.deepEqual(errors, []);
  await page.close();
});

test("mirtc: light grey on black, the PC's normal screen", async () => {
  const { page } = await open("mirtc");
  await pageAfter(page, 0);
  const runs = (await colours(page)).flat();
  assert.ok(runs.every((run) => run.color === vga[7] && run.background === vga[0]));
  await page.close();
});

test("the text is the page's own, to select and copy: a row's text is the row", async () => {
  const { page } = await open("mirtcolor");
  const shown = await pageAfter(page, 0);
  const selected = await page.evaluate(() => {
    const selection = window.getSelection();
    selection.selectAllChildren(document.querySelector("#pc-screen .row"));
    return String(selection);
  });
  assert.equal(selected, shown[0]);
  // Ctrl+C over a selection copies it and is no key for the program: after it and one more
  // key, one more page. Without a selection it is a key like any other.
  const before = await frames(page);
  await press(page, "c", ["Control"]);
  await page.evaluate(() => window.getSelection().removeAllRanges());
  await press(page, "x");
  await pageAfter(page, before);
  await sleep(300);
  assert.equal(await frames(page), before + 1);
  await press(page, "c", ["Control"]);
  await pageAfter(page, before + 1);
  await page.close();
});
