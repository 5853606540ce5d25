// The page's script: one terminal of 80 columns by 25 lines (xterm.js, its DOM renderer, so that the
// screen's text is in the page), the program module compiled once and instantiated afresh for every
// run (a program's memory starts as the program's own), the terminal's key bytes queued for the
// module, and a program's end shown beside the screen once: "exit status N", with the failure report
// that it wrote on standard error, and a way to run it again. PAGE?program=NAME (or PAGE#program=NAME)
// starts NAME at once, and a choice by button is kept in the address the same way. The page's own words
// are those of the reader's first language where the page has them (Russian), English otherwise.
//
// The page is for a keyboard alone, a screen reader and a phone as well: Tab and Shift+Tab move between
// the buttons while no program runs, Tab is the program's key while one runs and Shift+Tab always
// leaves the screen; the screen's rows are mirrored as text for the accessibility tree;
// the font is chosen so that the 80 columns fit the width; copy and paste take a terminal's keys.
(function () {
  'use strict';

  // navigator.platform, as xterm.js itself tells a Mac, whose Option is the terminal's Alt here.
  const onMac = /^Mac/.test(navigator.platform);
  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    scrollback: 1000,
    fontFamily: 'ui-monospace, "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 15,
    macOptionIsMeta: true,
  });
  const terminalBox = document.getElementById('terminal');
  const screenSection = terminalBox.closest('.screen');
  terminal.open(terminalBox);

  const statusLine = document.getElementById('status');
  const reportBlock = document.getElementById('report');
  const againButton = document.getElementById('again');
  const programButtons = Array.from(document.querySelectorAll('#programs button'));
  const programNames = programButtons.map((button) => button.dataset.program);
  const screenHint = document.getElementById('screen-hint');

  // ---- The page's words: Russian where the browser's first language is, English otherwise ----

  // page_words.json, as the build inlined it: one set of words a language, English with the README's
  // lines on the programs. The page as built is in English; the elements that hold a word name it
  // (data-words, data-words-label for an aria-label).
  const pageWords = JSON.parse(document.getElementById('page-words').textContent);
  const firstLanguage = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  const language = /^ru\b/i.test(firstLanguage) ? 'ru' : 'en';
  const words = pageWords[language];
  // A word with its {name}s filled in.
  function say(key, values = {}) {
    return words[key].replace(/\{(\w+)\}/g, (whole, name) => values[name]);
  }
  if (language !== 'en') {
    document.documentElement.lang = language;
    document.title = words.title;
    for (const element of document.querySelectorAll('[data-words]')) element.innerHTML = words[element.dataset.words];
    for (const element of document.querySelectorAll('[data-words-label]')) {
      element.setAttribute('aria-label', words[element.dataset.wordsLabel]);
    }
    // A program's line is what follows its button in the list.
    for (const button of programButtons) {
      const line = words.programs[button.dataset.program];
      if (line === undefined) continue;
      while (button.nextSibling) button.nextSibling.remove();
      button.after(line);
    }
  }
  screenHint.lang = language;

  // The link before everything else takes the keys to the screen, as Tab would after the buttons.
  document.getElementById('skip-to-screen').addEventListener('click', (event) => {
    event.preventDefault();
    terminalBox.scrollIntoView({block: 'nearest'});
    terminal.focus();
  });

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

  function running() {
    return current !== null && !current.over;
  }

  // Focus in the terminal, or nowhere in particular.
  function focusOnScreen() {
    const focused = document.activeElement;
    return focused === null || focused === document.body || terminalBox.contains(focused);
  }

  // At an end, focus goes from the screen to Run again, whose description is the status.
  function showEnd(run, text, report) {
    if (run !== current || run.over) return;
    run.over = true;
    statusLine.textContent = text;
    reportBlock.textContent = report;
    reportBlock.hidden = report === '';
    againButton.hidden = false;
    if (focusOnScreen()) againButton.focus();
  }

  function reportText(run) {
    return new TextDecoder().decode(new Uint8Array(run.errorBytes));
  }

  function ended(run, status) {
    const report = reportText(run);
    lastEnd = {program: run.program, status, report};
    showEnd(run, say('exitStatus', {status}), report);
  }

  // A module that stops otherwise than by its program's end: a trap, or a fault of the page.
  function failed(run, error) {
    if (error instanceof ProgramEnd) return;
    const what = error && error.message ? error.message : String(error);
    lastEnd = {program: run.program, status: null, report: what};
    showEnd(run, say('moduleFault', {program: run.program, what}), reportText(run));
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

  // The terminal as a new one: xterm.js's own reset() leaves the view's row height 0 for two frames, in
  // which a scroll of the view (the scrollback of the run before going) puts the view at line NaN and
  // nothing is drawn until the next reset. So the terminal is cleared by what its programs could write:
  // CAN ends any sequence the last run left unfinished, DECSTR sets the modes, colours, margins and
  // cursor back, and the scrollback and screen are erased with the cursor home.
  const freshTerminalBytes = '\x18\x1b[!p\x1b[3J\x1b[2J\x1b[H';
  function freshScreen() {
    terminal.clearSelection();
    terminal.scrollToBottom();
    terminal.write(freshTerminalBytes);
  }

  function start(program) {
    if (current !== null) current.over = true;
    const run = {program, over: false, wrote: false, errorBytes: []};
    current = run;
    run.page = pageFor(run);
    freshScreen();
    statusLine.textContent = '';
    reportBlock.textContent = '';
    reportBlock.hidden = true;
    againButton.hidden = true;
    for (const button of programButtons) button.setAttribute('aria-pressed', String(button.dataset.program === program));
    screenHint.hidden = true;
    document.title = `${program} · ${words.title}`;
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
  // Whether xterm.js turned the input event being dispatched into keys, and the key pressed on the
  // terminal now (from its keydown to its keyup there), with whether it gave text of its own.
  const typing = {eventTaken: false, key: null};
  terminal.onData((data) => {
    typing.eventTaken = true;
    if (typing.key !== null) typing.key.gaveText = true;
    give(encoder.encode(data));
  });
  terminal.onBinary((data) => give(Array.from(data, (char) => char.charCodeAt(0) & 0xff)));
  terminal.onRender(() => {
    if (firstScreenAt === null && current !== null && current.wrote) firstScreenAt = performance.now();
  });

  // The text of the terminal's line `line` (0 the scrollback's first), as a terminal's user reads it:
  // without its trailing blanks, those a program wrote too (translateToString(true) drops only the cells
  // never written). Every reading of the rows as text goes through this: the mirror, Copy screen, the tests.
  function rowText(line) {
    return terminal.buffer.active.getLine(line)?.translateToString(true).replace(/ +$/, '') ?? '';
  }

  // The rows as xterm.js draws them are hidden from the accessibility tree, and its own screen reader
  // mode drops the text that comes as input events (a phone's keyboard, an input method, any character
  // beyond the keyboard's layout): the rows are mirrored, as text, in a list that screen readers read
  // (and announce as it changes), once each frame.
  const mirroredRows = [];
  const rowList = document.getElementById('screen-rows');
  for (let i = 0; i < terminal.rows; ++i) mirroredRows.push(rowList.appendChild(document.createElement('li')));
  // The rows in view, which are those of the screen unless the user has scrolled back.
  terminal.onRender(({start, end}) => {
    const top = terminal.buffer.active.viewportY;
    for (let i = start; i <= end; ++i) {
      const text = rowText(top + i);
      if (mirroredRows[i].textContent !== text) mirroredRows[i].textContent = text;
    }
  });

  // ---- Copy and paste, as in a terminal app ----

  const copiedNote = document.getElementById('copied');

  // A copy without the Clipboard API (a page served over plain HTTP): the browser's own copy command on
  // a text area of the copied text, focus given back.
  function copyByCommand(text) {
    const focused = document.activeElement;
    const holder = document.createElement('textarea');
    holder.value = text;
    holder.setAttribute('readonly', '');
    holder.style.position = 'fixed';
    holder.style.opacity = '0';
    document.body.append(holder);
    holder.select();
    const copied = document.execCommand('copy');
    holder.remove();
    if (focused instanceof HTMLElement) focused.focus();
    return copied;
  }

  function copyText(text, what) {
    const said = (copied) => {
      copiedNote.textContent = say(copied ? 'copied' : 'notCopied', {what: words[what]});
    };
    copiedNote.textContent = '';
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(() => said(true), () => said(copyByCommand(text)));
    } else {
      said(copyByCommand(text));
    }
  }

  // The screen's 25 rows as text, each without its trailing blanks, and no blank rows at the end: the
  // program's screen (from the buffer's base), wherever the view is scrolled to.
  function screenText() {
    const top = terminal.buffer.active.baseY;
    const rows = [];
    for (let i = 0; i < terminal.rows; ++i) rows.push(rowText(top + i));
    while (rows.length > 0 && rows[rows.length - 1] === '') rows.pop();
    return rows.map((row) => `${row}\n`).join('');
  }

  // The note beside the screen names a Mac's keys on a Mac.
  if (onMac) for (const key of document.querySelectorAll('.command-key')) key.textContent = 'Cmd';

  document.getElementById('copy-screen').addEventListener('click', () => copyText(screenText(), 'theScreen'));

  // Ctrl+C (also with Shift) copies a selection, and on a Mac Cmd+C; without one Ctrl+C is the program's.
  // The key code, not the character, so that a Cyrillic layout's Ctrl+С copies too.
  function copyKey(event) {
    const ctrl = event.ctrlKey && !event.altKey && !event.metaKey;
    const command = onMac && event.metaKey && !event.ctrlKey && !event.altKey;
    return event.keyCode === 67 && (ctrl || command);
  }

  // Ctrl+V and Ctrl+Shift+V, and on a Mac Cmd+V: the browser's own paste, whose text xterm.js types into
  // the program as the keys of the text.
  function pasteKey(event) {
    const ctrl = !onMac && event.ctrlKey && !event.altKey && !event.metaKey;
    const command = onMac && event.metaKey && !event.ctrlKey && !event.altKey;
    return event.keyCode === 86 && (ctrl || command);
  }

  // Tab by its key or, where the engine names no key for it, by its code: WebKitGTK gives Shift+Tab
  // as the key "Unidentified" (the code is still Tab).
  const isTab = (event) => event.key === 'Tab' || event.code === 'Tab';

  // Returns false for a key that xterm.js is to leave to the browser.
  terminal.attachCustomKeyEventHandler((event) => {
    // A key whose text comes as an input event (keyCode 229): the input event gives it (below), so
    // xterm.js's own look for the text after the keydown would give it twice.
    if (event.keyCode === 229 && !event.isComposing) return false;
    if (isTab(event)) return !event.shiftKey && !event.altKey && !event.ctrlKey && !event.metaKey && running();
    if (copyKey(event) && terminal.hasSelection()) {
      if (event.type === 'keydown') {
        event.preventDefault();
        copyText(terminal.getSelection(), 'theSelection');
        terminal.clearSelection();
      }
      return false;
    }
    return !pasteKey(event);
  });
  // The pasted text goes to the program alone, not into the terminal's hidden text area as well.
  terminal.textarea.addEventListener('paste', (event) => event.preventDefault());

  // Text that comes as an input event alone, which xterm.js drops in two cases: a phone's keyboard (or an
  // input method) whose keydown says keyCode 229 and whose text comes in a later task than xterm.js's
  // look at its text area; and any such text while xterm.js still counts a key as down whose release
  // went elsewhere (Enter held until a program's end took the focus to Run again). The page takes the
  // text of every such event that xterm.js does not, unless a key's own keypress gave it already.
  terminalBox.addEventListener('keydown', () => {
    typing.key = {gaveText: false};
  }, true);
  terminalBox.addEventListener('keyup', () => {
    typing.key = null;
  }, true);
  terminal.textarea.addEventListener('focus', () => {
    typing.key = null;
  });
  terminalBox.addEventListener('input', () => {
    typing.eventTaken = false;
  }, true);
  terminalBox.addEventListener('input', (event) => {
    if (typing.eventTaken || event.isComposing || event.inputType !== 'insertText' || !event.data) return;
    if (typing.key !== null && typing.key.gaveText) return;
    give(encoder.encode(event.data));
    terminal.textarea.value = '';
  });

  // ---- The keys a phone's keyboard lacks (a tap on the screen focuses xterm.js's text area, which
  // brings the keyboard up) ----

  for (const button of document.querySelectorAll('.touch-keys button')) {
    // Pressed without taking the focus from the terminal, so that a phone's keyboard stays up.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      give([Number(button.dataset.bytes)]);
      if (document.activeElement !== button) terminal.focus();
    });
  }

  // ---- The screen's font, fitted to the width ----

  // The screen's own font size (page.css: it follows the reader's zoom and default size), smaller only
  // where the 80 columns would not fit the width, from a 320-pixel phone on, never smaller than the
  // least font. On paper, the width of a printed page.
  const leastFont = 6;
  const printedWidth = 640;
  const screenElement = terminalBox.querySelector('.xterm-screen');
  const cellRatio = {width: screenElement.offsetWidth / (terminal.cols * terminal.options.fontSize)};
  const printing = window.matchMedia('print');

  // The scrollback's bar, where the engine draws one beside the content (Firefox; Chromium and WebKit
  // outside a test's headless window), lies over the terminal's right edge: the terminal is made wider
  // by the bar, so that the bar takes room of its own beside the 80 columns instead of their last.
  const terminalElement = terminalBox.querySelector('.xterm');
  const viewportElement = terminalBox.querySelector('.xterm-viewport');
  function roomForScrollBar() {
    const bar = viewportElement.offsetWidth - viewportElement.clientWidth;
    terminalElement.style.paddingRight = bar > 0 ? `${bar}px` : '';
    return bar;
  }

  // The width the engine draws the 80 columns in at `size`: more than the font's measure foretells
  // where it draws each column a whole number of pixels wide (WebKitGTK: 4 px at 6 px text).
  function drawnWidth(size) {
    if (size !== terminal.options.fontSize) terminal.options.fontSize = size;
    return screenElement.offsetWidth;
  }

  function fitFont() {
    const frame = getComputedStyle(terminalBox);
    const padding = parseFloat(frame.paddingLeft) + parseFloat(frame.paddingRight);
    const width = (printing.matches ? printedWidth : screenSection.clientWidth) - padding - roomForScrollBar();
    let size = Math.min(width / (terminal.cols * cellRatio.width), parseFloat(frame.fontSize));
    size = Math.max(leastFont, Math.floor(size * 4) / 4);
    while (size > leastFont && drawnWidth(size) > width) size -= 0.25;
    // Still too wide at the least font (whole-pixel columns in a phone's width): the screen is scaled
    // down to the room, the space it leaves given back to the page.
    const drawn = drawnWidth(size);
    const scale = drawn > width ? width / drawn : 1;
    terminalBox.style.transform = scale === 1 ? '' : `scale(${scale})`;
    terminalBox.style.transformOrigin = scale === 1 ? '' : '0 0';
    terminalBox.style.marginRight = scale === 1 ? '' : `${-(1 - scale) * terminalBox.offsetWidth}px`;
    terminalBox.style.marginBottom = scale === 1 ? '' : `${-(1 - scale) * terminalBox.offsetHeight}px`;
  }
  fitFont();
  new ResizeObserver(fitFont).observe(screenSection);
  window.addEventListener('resize', fitFont);
  // Printing changes the print query's match before the page is laid out for the paper, and back after
  // (Chromium and Firefox, to a PDF too): beforeprint comes while it still matches the screen, and
  // afterprint, in Firefox, while it still matches print, so neither would fit anything the change does not.
  printing.addEventListener('change', fitFont);

  // ---- The address ----

  // A program chosen by button is kept in the address (replaced, not added: Back still leaves the page).
  // A page whose address may not be rewritten (in a sandboxed frame) keeps the one it has.
  function keepInAddress(program) {
    const address = new URL(location.href);
    address.search = `?program=${encodeURIComponent(program)}`;
    address.hash = '';
    try {
      history.replaceState(history.state, '', address.href);
    } catch (error) {
      if (!(error instanceof DOMException)) throw error;
    }
  }

  function choose(program) {
    start(program);
    keepInAddress(program);
  }

  for (const button of programButtons) button.addEventListener('click', () => choose(button.dataset.program));
  againButton.addEventListener('click', () => start(current.program));

  // For the page's tests and its benchmark: the terminal, its rows as text, the last end and when the
  // first screen showed.
  window.algorithmScreens = {
    terminal,
    rowText,
    get lastEnd() {
      return lastEnd;
    },
    get firstScreenAt() {
      return firstScreenAt;
    },
  };

  // The program that the address names: ?program=NAME, or else #program=NAME; null when it names none.
  function askedInAddress() {
    const asked = new URLSearchParams(location.search).get('program');
    return asked !== null ? asked : new URLSearchParams(location.hash.slice(1)).get('program');
  }

  function startAsked(asked) {
    if (programNames.includes(asked)) {
      start(asked);
    } else {
      statusLine.textContent = say('noSuchProgram', {name: asked, names: programNames.join(', ')});
    }
  }

  const asked = askedInAddress();
  if (asked !== null) startAsked(asked);
  // A #program=NAME typed into the address of the open page.
  window.addEventListener('hashchange', () => {
    const named = new URLSearchParams(location.hash.slice(1)).get('program');
    if (named === null) return;
    startAsked(named);
    if (programNames.includes(named)) keepInAddress(named);
  });
})();
