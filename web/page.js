// A program's page: one run of the program at a time, each in a module of its own, on the
// sample verse built into it or on a verse file the user chose or dropped on the page. Keys
// typed anywhere on the page go to the running program; at the end of a run the page says
// `exit status N` and offers to run again.
"use strict";

(() => {
  const body = document.body;
  const programName = body.dataset.program;
  const screenKind = body.dataset.screen;  // "pc" or "window"
  const statusLine = document.getElementById("status");
  const runAgain = document.getElementById("run-again");
  const chooser = document.getElementById("verse-file");
  const verseName = document.getElementById("verse-name");
  const report = document.getElementById("report");

  // The program is compiled once; every run instantiates it anew, since a run's end is the end
  // of its module.
  const compiled = WebAssembly.compileStreaming(fetch(`${programName}.wasm`));

  // Where a chosen verse file is written in a run's file system, and the program started in.
  const chosenFolder = "/chosen";

  // The screen the runs show, one after the other.
  const screen = screenKind === "pc" ?
    new MirtDevice.PcScreen(document.getElementById("pc-screen")) :
    new MirtDevice.TextWindowView(document.getElementById("text-window"));

  let current = null;
  let lastVerse = null;

  // One run of the program: the module's page half (Module.mirt), its event queue, and what it
  // shows. A run that a newer one replaced is abandoned: it gets no more events and its module,
  // waiting for one for ever, is let go.
  class Run {
    constructor() {
      this.programName = programName;
      this.events = [];
      this.waiter = null;
      this.live = true;
      if (screenKind === "pc") screen.reset(); else screen.reset((event) => this.push(event));
    }

    push(event) {
      if (!this.live) return;
      this.events.push(event);
      const waiter = this.waiter;
      this.waiter = null;
      if (waiter) waiter();
    }

    takeEvent() { return this.events.shift() || null; }

    // The program waits for the page: what it showed is drawn now.
    whenEvent(wakeUp) {
      screen.flush();
      if (this.events.length > 0) wakeUp(); else this.waiter = wakeUp;
    }

    showScreen(...frame) { screen.show(...frame); }
    createWindow(kind) { screen.create(kind); }
    showWindow(...frame) { screen.show(...frame); }

    // The page counts its bells, for whoever looks at it from outside.
    beep() {
      body.dataset.bells = String(Number(body.dataset.bells || 0) + 1);
      try {
        this.audio = this.audio || new AudioContext();
        const tone = this.audio.createOscillator();
        const volume = this.audio.createGain();
        tone.frequency.value = 880;
        volume.gain.value = 0.05;
        tone.connect(volume).connect(this.audio.destination);
        tone.start();
        tone.stop(this.audio.currentTime + 0.08);
      } catch (error) {
        // A page without sound shows no bell.
      }
    }

    // A report made while no window is shown: a box on the page.
    report(title, text) {
      report.querySelector(".report-title").textContent = title;
      report.querySelector(".report-text").textContent = text;
      report.hidden = false;
    }

    ended(status) {
      this.live = false;
      screen.flush();
      statusLine.textContent = `exit status ${status}`;
      body.dataset.state = "ended";
      runAgain.hidden = false;
      runAgain.focus();
    }

    abandon() { this.live = false; }
  }

  // verse: null for the sample, {name, bytes} for a chosen file, {missing: name} for a file
  // that the run's file system does not have.
  async function start(verse) {
    if (current) current.abandon();
    report.hidden = true;
    lastVerse = verse;
    const run = new Run();
    current = run;
    body.dataset.state = "running";
    statusLine.textContent = "";
    runAgain.hidden = true;
    verseName.textContent = verse && verse.name ? verse.name : verse ? verse.missing : "the sample verse";
    const module = await compiled;
    if (current !== run) return;
    const config = {
      mirt: run,
      thisProgram: programName,
      arguments: [],
      preRun: [],
      onExit: (status) => run.ended(status),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    if (verse && verse.bytes) {
      config.preRun.push((Module) => {
        Module.FS.mkdir(chosenFolder);
        Module.FS.writeFile(`${chosenFolder}/${verse.name}`, verse.bytes);
        Module.FS.chdir(chosenFolder);
      });
      config.arguments = ["--", verse.name];
    } else if (verse) {
      config.arguments = ["--", verse.missing];
    }
    createProgram(config);
  }

  async function chooseFile(file) {
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    start({ name: file.name, bytes });
  }

  // Keys typed anywhere on the page belong to the running program; nothing of the page scrolls,
  // zooms or goes back on them.
  window.addEventListener("keydown", (event) => {
    if (!current || !current.live || event.isComposing) return;
    if (MirtDevice.leftToBrowser(event)) return;
    event.preventDefault();
    event.stopPropagation();
    current.push({ kind: 1, key: event.key, modifiers: MirtDevice.modifierBits(event) });
  }, true);

  // The on-screen keys, for a phone: a key press without a keyboard.
  for (const button of document.querySelectorAll("[data-key]")) {
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      if (current && current.live) current.push({ kind: 1, key: button.dataset.key, modifiers: 0 });
    });
  }

  chooser.addEventListener("change", () => chooseFile(chooser.files[0]));
  runAgain.addEventListener("click", () => start(lastVerse));
  report.querySelector("button").addEventListener("click", () => { report.hidden = true; });
  window.addEventListener("dragover", (event) => event.preventDefault());
  window.addEventListener("drop", (event) => {
    event.preventDefault();
    chooseFile(event.dataTransfer.files[0]);
  });

  // The grid keeps its 80 columns at any width: the font takes the size that fills the width.
  const screenArea = document.querySelector(".screen-area");
  const measure = document.getElementById("measure");
  function fit() {
    const available = screenArea.clientWidth - 2;
    const columnsAt100 = measure.getBoundingClientRect().width;
    const size = Math.min(24, Math.max(4, 100 * available / columnsAt100));
    document.documentElement.style.setProperty("--cell-font-size", `${size.toFixed(2)}px`);
  }
  new ResizeObserver(fit).observe(screenArea);
  fit();

  const requested = new URLSearchParams(location.search).get("file");
  start(requested === null ? null : { missing: requested });
})();
