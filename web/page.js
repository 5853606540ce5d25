// The page's script: one terminal of 80 columns by 25 lines (xterm.js, its DOM renderer, so that the
// screen's text is in the page), the program module compiled once and instantiated afresh for every
// run (a program's memory starts as the program's own), the terminal's key bytes queued for the
// module, and a program's end shown beside the screen once: "exit status N", with the failure report
// that it wrote on standard error, and a way to run it again. PAGE?program=NAME starts NAME at once.
(function () {
  'use strict';

  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    scrollback: 1000,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 15,
  });
  const terminalBox = document.getElementById('terminal');
  terminal.open(terminalBox);

  const statusLine = document.getElementById('status');
  const reportBlock = document.getElementById('report');
  const againButton = document.getElementById('again');
  const programButtons = Array.from(document.querySelectorAll('#programs button'));
  const programNames = programButtons.map((button) => button.dataset.program);

  function decodeBase64(text) {
    const chars = atob(text);
    const bytes = new Uint8Array(chars.length);
    for (let i = 0; i < chars.length; ++i) bytes[i] = chars.charCodeAt(i);
    return bytes;
  }
  // Compiled and instantiated at once, not in the background: browsers allow that for a module this
  // small (tens of kilobytes), and so the program's first screen is drawn in the page's first frame.
  const compiledModule = new WebAssembly.Module(decodeBase64(document.getElementById('program-module').textContent.trim()));

  // Thrown by a program's end to leave the module: its stack is left behind with the instance.
  class ProgramEnd {
    constructor(status) {
      this.status = status;
    }
  }

  let current = null;  // the run whose terminal this is
  let lastEnd = null;  // {program, status, report} of the last run that ended
  let firstScreenAt = null;

  function showEnd(run, text, report) {
    if (run !== current || run.over) return;
    run.over = true;
    statusLine.textContent = text;
    reportBlock.textContent = report;
    reportBlock.hidden = report === '';
    againButton.hidden = false;
  }

  function reportText(run) {
    return new TextDecoder().decode(new Uint8Array(run.errorBytes));
  }

  function ended(run, status) {
    const report = reportText(run);
    lastEnd = {program: run.program, status, report};
    showEnd(run, `exit status ${status}`, report);
  }

  // A module that stops otherwise than by its program's end: a trap, or a fault of the page.
  function failed(run, error) {
    if (error instanceof ProgramEnd) return;
    const what = error && error.message ? error.message : String(error);
    lastEnd = {program: run.program, status: null, report: what};
    showEnd(run, `${run.program} stopped with a fault of the page's module: ${what}`, reportText(run));
  }

  // What the module's console calls (console/web/page_calls.js).
  function pageFor(run) {
    return {
      keys: [],
      wakeWaiter: null,
      write(fd, bytes) {
        if (run !== current || run.over) return;
        if (fd === 2) for (const byte of bytes) run.errorBytes.push(byte);
        run.wrote = true;
        terminal.write(bytes);
      },
      end(status) {
        ended(run, status);
        throw new ProgramEnd(status);
      },
    };
  }

  function start(program) {
    if (current !== null) current.over = true;
    const run = {program, over: false, wrote: false, errorBytes: []};
    current = run;
    run.page = pageFor(run);
    terminal.reset();
    statusLine.textContent = '';
    reportBlock.textContent = '';
    reportBlock.hidden = true;
    againButton.hidden = true;
    for (const button of programButtons) button.setAttribute('aria-pressed', String(button.dataset.program === program));
    // The list may stand below the screen in a narrow window: the screen is brought back into view (the
    // terminal draws nothing while it is out of view).
    terminalBox.scrollIntoView({block: 'nearest'});
    terminal.focus();
    createProgramModule({
      page: run.page,
      instantiateWasm(imports, receive) {
        const instance = new WebAssembly.Instance(compiledModule, imports);
        receive(instance, compiledModule);
        return instance.exports;
      },
      print() {},
      printErr() {},
    })
      .then((module) => module.ccall('run_program', 'number', ['string'], [program], {async: true}))
      .then(() => failed(run, new Error('the program returned without an end')), (error) => failed(run, error));
  }

  function give(bytes) {
    const run = current;
    if (run === null || run.over) return;
    for (const byte of bytes) run.page.keys.push(byte);
    if (run.page.wakeWaiter !== null) run.page.wakeWaiter();
  }
  const encoder = new TextEncoder();
  terminal.onData((data) => give(encoder.encode(data)));
  terminal.onBinary((data) => give(Array.from(data, (char) => char.charCodeAt(0) & 0xff)));
  terminal.onRender(() => {
    if (firstScreenAt === null && current !== null && current.wrote) firstScreenAt = performance.now();
  });

  for (const button of programButtons) button.addEventListener('click', () => start(button.dataset.program));
  againButton.addEventListener('click', () => start(current.program));

  // For the page's tests and its benchmark: the terminal, the last end and when the first screen showed.
  window.algorithmScreens = {
    terminal,
    get lastEnd() {
      return lastEnd;
    },
    get firstScreenAt() {
      return firstScreenAt;
    },
  };

  const asked = new URLSearchParams(location.search).get('program');
  if (asked !== null) {
    if (programNames.includes(asked)) {
      start(asked);
    } else {
      statusLine.textContent = `There is no program called ${asked}: choose one of ${programNames.join(', ')}.`;
    }
  }
})();
