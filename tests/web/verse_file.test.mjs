// A verse file of the user's in a real browser: chosen with the page's file chooser or dropped
// on the page, it starts a new run on that file, read by the programs' own readers (UTF-8 as
// on Linux); a file that cannot be opened shows the programs' own message; a run can be run
// again once it has ended.
import assert from "node:assert/strict";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import {
  frames, open, pageAfter, press, rows, status, until, waitForStatus, windowTitle,
} from "./harness.mjs";

// Two lines in UTF-8 with CR LF line ends, which all four readers read the same; the widest is
// 12 characters, so every row starts with (80 - 12) / 2 = 34 spaces.
const verse = ["Café au lait", "Naïve snow"];
const indent = " ".repeat(34);
let folder;
let path;
let bellPath;
let glyphPath;
before(async () => {
  folder = await mkdtemp(join(tmpdir(), "mirt-verse-"));
  path = join(folder, "café.txt");
  await writeFile(path, verse.map((line) => `${line}\r\n`).join(""), "utf8");
  bellPath = join(folder, "bell.txt");
  await writeFile(bellPath, "A bell\x07 rings\r\n", "latin1");
  glyphPath = join(folder, "glyphs.txt");
  await writeFile(glyphPath, "\x01\xc9\xcd\xbb\r\n", "latin1");
});
after(() => rm(folder, { recursive: true, force: true }));

const programs = ["mirtcolor", "mirtc", "mirtcwin", "winmirt"];

function assertChosenVerse(shown) {
  for (const row of shown.slice(0, 24)) {
    assert.ok(verse.map((line) => indent + line).includes(row.trimEnd()), `a chosen line: ${JSON.stringify(row)}`);
  }
  assert.equal(shown[24].trimEnd(), "more?");
}

async function choose(page, file = path) {
  const input = await page.$("#verse-file");
  await input.uploadFile(file);
}

function bells(page) {
  return page.$eval("body", (body) => Number(body.dataset.bells || 0));
}

for (const name of programs) {
  test(`${name}: a chosen verse file starts a new run on it, in the middle of a run on the sample`, async () => {
    const { page, errors } = await open(name);
    await pageAfter(page, 0);
    await choose(page);
    await until("the chosen file's name", async () =>
      (await page.$eval("#verse-name", (e) => e.textContent)) === "café.txt");
    assertChosenVerse(await pageAfter(page, 0));
    // The keys go to the new run.
    const count = await frames(page);
    await press(page, "x");
    assertChosenVerse(await pageAfter(page, count));
    assert.equal(await status(page), "");
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${name}: a bell in the verse rings the page's bell, once for every line that has it`, async () => {
    const { page, errors } = await open(name);
    await pageAfter(page, 0);
    assert.equal(await bells(page), 0, "the sample rings no bell");
    await choose(page, bellPath);
    await pageAfter(page, 0);
    await until("the page's bells", async () => (await bells(page)) >= 24);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${name}: the bytes of a verse line that is not UTF-8 show as the program's character set has them`, async () => {
    const { page, errors } = await open(name);
    await pageAfter(page, 0);
    await choose(page, glyphPath);
    const shown = await pageAfter(page, 0);
    // Code page 437's smiling face and box corners on the PC screen; in the windows,
    // Windows-1252's letters, the control byte a blank in mirtcwin's window and dropped in
    // winmirt's. One line of four bytes: (80 - 4) / 2 = 38 spaces of indent.
    const expected = { mirtcolor: "☺╔═╗", mirtc: "☺╔═╗", mirtcwin: " ÉÍ»", winmirt: "ÉÍ»" }[name];
    assert.equal(shown[0], (" ".repeat(38) + expected).padEnd(80));
    assert.deepEqual(errors, []);
    await page.close();
  });

  test(`${name}: a file that cannot be opened shows the program's message and ends with status 1`, async () => {
    const { page, errors } = await open(name, { query: "?file=none.dta" });
    const message = name === "winmirt" ? "File not found" : "Could not open none.dta";
    await until("the message", async () => (await rows(page))[0]?.trimEnd() === message);
    if (name === "winmirt") {
      // No key is awaited: the window turns inactive at once.
      await until("the inactive window", async () => (await windowTitle(page)) === "(Inactive winmirt)");
    } else {
      await press(page, "x");
    }
    if (name === "mirtcwin" || name === "winmirt") {
      await until("the inactive window", async () => (await windowTitle(page)).startsWith("(Inactive"));
      await page.click("#text-window .close");
    }
    assert.equal(await waitForStatus(page), "exit status 1");
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test("mirtcolor: a verse file dropped on the page starts a run on it; Run again runs it again", async () => {
  const { page, errors } = await open("mirtcolor");
  await pageAfter(page, 0);
  await page.evaluate((text) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new TextEncoder().encode(text)], "dropped.txt"));
    document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, verse.map((line) => `${line}\r\n`).join(""));
  await until("the dropped file's name", async () =>
    (await page.$eval("#verse-name", (e) => e.textContent)) === "dropped.txt");
  assertChosenVerse(await pageAfter(page, 0));
  await press(page, "Escape");
  assert.equal(await waitForStatus(page), "exit status 0");
  await page.click("#run-again");
  assertChosenVerse(await pageAfter(page, 0));
  assert.equal(await status(page), "");
  assert.deepEqual(errors, []);
  await page.close();
});
