// The page's half of the web device: the PC screen as a grid of text rows in the 16 colours of
// the PC, the text window as a window in the page, and the keys typed anywhere on the page. The
// program's half (console/web/*.cpp) hands over whole frames and takes the events in order;
// everything here only draws and reports, and decides nothing about what a key means.
"use strict";

const MirtDevice = (() => {
  // A frame cell: the character's code point in the low 21 bits, the attribute in the top 8.
  const codePoint = (cell) => cell & 0x1fffff;
  const attributeOf = (cell) => cell >>> 24;
  // No cell of a frame holds this value (its code point is beyond Unicode), so every cell of
  // the first frame counts as changed.
  const neverDrawn = 0xffffffff;

  // The classes that give a run of cells its colours: foreground 0-15, background 0-7, blink.
  function attributeClass(attribute) {
    const names = [`f${attribute & 0x0f}`, `b${(attribute >> 4) & 0x07}`];
    if (attribute & 0x80) names.push("blink");
    return names.join(" ");
  }

  function makeRows(container, count) {
    const rows = [];
    for (let row = 0; row < count; ++row) {
      const element = document.createElement("div");
      element.className = "row";
      container.append(element);
      rows.push(element);
    }
    return rows;
  }

  // Puts the cursor or caret element on a cell; the grid's cells are 1ch wide and one row high.
  function placeOnCell(element, column, row) {
    element.style.left = `${column}ch`;
    element.style.top = `calc(${row} * var(--row-height))`;
  }

  // The PC screen: one line of text per row, split into runs of one attribute.
  class PcScreen {
    constructor(element) {
      this.element = element;
      this.grid = element.querySelector(".grid");
      this.cursor = element.querySelector(".cursor");
      this.reset();
    }

    // A new run starts on a blank screen.
    reset() {
      this.grid.replaceChildren();
      this.cursor.hidden = true;
      this.rows = [];
      this.shown = new Uint32Array(0);
      this.frames = 0;
      delete this.element.dataset.frames;
    }

    show(cells, columns, rows, cursorColumn, cursorRow) {
      if (this.rows.length !== rows || this.shown.length !== cells.length) {
        this.grid.replaceChildren();
        this.rows = makeRows(this.grid, rows);
        this.shown = new Uint32Array(cells.length).fill(neverDrawn);
      }
      let changed = false;
      for (let row = 0; row < rows; ++row) {
        const start = row * columns;
        if (!this.rowChanged(cells, start, columns)) continue;
        this.drawRow(this.rows[row], cells.subarray(start, start + columns));
        this.shown.set(cells.subarray(start, start + columns), start);
        changed = true;
      }
      // The cursor takes the foreground colour of the cell it stands on, as on a PC.
      this.cursor.hidden = cursorColumn >= columns || cursorRow >= rows;
      if (!this.cursor.hidden) {
        placeOnCell(this.cursor, cursorColumn, cursorRow);
        this.cursor.className = `cursor f${attributeOf(cells[cursorRow * columns + cursorColumn]) & 0x0f}`;
      }
      if (changed) this.element.dataset.frames = String(++this.frames);
    }

    // The PC console already shows a frame only where a person would see it.
    flush() {}

    rowChanged(cells, start, columns) {
      for (let at = start; at < start + columns; ++at) {
        if (cells[at] !== this.shown[at]) return true;
      }
      return false;
    }

    drawRow(element, cells) {
      const runs = [];
      let runStart = 0;
      for (let at = 1; at <= cells.length; ++at) {
        if (at < cells.length && attributeOf(cells[at]) === attributeOf(cells[runStart])) continue;
        const span = document.createElement("span");
        span.className = attributeClass(attributeOf(cells[runStart]));
        span.textContent = String.fromCodePoint(
          ...Array.from(cells.subarray(runStart, at), codePoint));
        runs.push(span);
        runStart = at;
      }
      element.replaceChildren(...runs);
    }
  }

  // The window's life as the program's half numbers it.
  const windowState = { prepared: 0, open: 1, inactive: 2, closed: 3 };
  const windowColumns = 80;
  const windowRows = 25;

  // The text window: a title bar with the title and a close button, and a client area of
  // 80 by 25 cells that the user can make smaller, when it scrolls, as the desktop window does.
  // What the user does is reported through the report function of the run it shows.
  class TextWindowView {
    constructor(element) {
      this.element = element;
      this.title = element.querySelector(".title");
      this.client = element.querySelector(".client");
      this.grid = element.querySelector(".grid");
      this.caret = element.querySelector(".caret");
      this.rows = makeRows(this.grid, windowRows);
      element.querySelector(".close").addEventListener("click", () => this.report({ kind: 2 }));
      this.client.addEventListener("scroll", () => this.reportScroll());
      this.resizeObserver = new ResizeObserver(() => this.reportSize());
      this.reset(() => {});
    }

    // A new run has no window until its first use; its events go to report.
    reset(report) {
      this.report = report;
      this.pending = null;
      this.resizeObserver.disconnect();
      this.element.hidden = true;
      this.element.classList.remove("inactive");
      for (const row of this.rows) row.textContent = "";
      this.shown = new Array(windowRows).fill(null);
      this.caret.hidden = true;
      this.origin = { column: 0, row: 0 };
      this.client.scrollLeft = 0;
      this.client.scrollTop = 0;
      this.visible = { columns: windowColumns, rows: windowRows };
      this.frames = 0;
      delete this.element.dataset.frames;
    }

    // The window appears; kind 0 is mirtcwin's window, black on white, 1 winmirt's, in the
    // system's window colours.
    create(kind) {
      this.element.classList.toggle("system-colours", kind === 1);
      this.element.hidden = false;
      this.resizeObserver.observe(this.client);
    }

    cellSize() {
      const box = this.grid.getBoundingClientRect();
      return { width: box.width / windowColumns, height: box.height / windowRows };
    }

    // The window is drawn the way a monitor shows video memory: what the program last showed,
    // once it lets the page go on (flush), not at every write of a page, none of which the
    // browser could paint meanwhile anyway.
    show(cells, ...rest) {
      this.pending = [cells.slice(), ...rest];
    }

    flush() {
      if (!this.pending) return;
      const frame = this.pending;
      this.pending = null;
      this.draw(...frame);
    }

    draw(cells, title, state, viewColumn, viewRow, caretColumn, caretRow) {
      let changed = false;
      for (let row = 0; row < windowRows; ++row) {
        const text = String.fromCodePoint(
          ...cells.subarray(row * windowColumns, (row + 1) * windowColumns));
        if (text === this.shown[row]) continue;
        this.rows[row].textContent = text;
        this.shown[row] = text;
        changed = true;
      }
      this.title.textContent = title;
      this.element.classList.toggle("inactive", state === windowState.inactive);
      if (state === windowState.closed) {
        this.element.hidden = true;
        this.resizeObserver.disconnect();
      }
      this.caret.hidden = caretColumn < 0;
      if (caretColumn >= 0) placeOnCell(this.caret, caretColumn, caretRow);
      this.scrollTo(viewColumn, viewRow);
      if (changed) this.element.dataset.frames = String(++this.frames);
    }

    // The program's view is the client area's scroll position, in whole cells.
    scrollTo(column, row) {
      if (column === this.origin.column && row === this.origin.row) return;
      this.origin = { column, row };
      const cell = this.cellSize();
      this.client.scrollLeft = column * cell.width;
      this.client.scrollTop = row * cell.height;
    }

    reportScroll() {
      const cell = this.cellSize();
      const origin = {
        column: Math.round(this.client.scrollLeft / cell.width),
        row: Math.round(this.client.scrollTop / cell.height),
      };
      if (origin.column === this.origin.column && origin.row === this.origin.row) return;
      this.origin = origin;
      this.report({ kind: 4, column: origin.column, row: origin.row });
    }

    reportSize() {
      const cell = this.cellSize();
      const whole = (pixels, size, most) => Math.max(1, Math.min(most, Math.floor(pixels / size + 0.01)));
      const visible = {
        columns: whole(this.client.clientWidth, cell.width, windowColumns),
        rows: whole(this.client.clientHeight, cell.height, windowRows),
      };
      if (visible.columns === this.visible.columns && visible.rows === this.visible.rows) return;
      this.visible = visible;
      this.report({ kind: 3, column: visible.columns, row: visible.rows });
    }
  }

  // The modifier bits the program's half reads.
  function modifierBits(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState && event.getModifierState("AltGraph") ? 8 : 0) |
      (event.metaKey ? 16 : 0);
  }

  // A key the page leaves to the browser while a program runs: the system's own shortcuts, and
  // Ctrl+C over selected text, which copies it.
  function leftToBrowser(event) {
    if (event.metaKey) return true;
    const copying = event.ctrlKey && !event.altKey && (event.key === "c" || event.key === "C");
    return copying && String(window.getSelection()) !== "";
  }

  return { PcScreen, TextWindowView, modifierBits, leftToBrowser };
})();
