// What the page's tests share: the page and its expected screens (the end-to-end tests' own table,
// EXPECTED_SCREENS, written by expected_screens_json), the browser of the run, and the waits, keys and
// checks the tests are written with. Each of the page's test files imports it, which ends the run at
// once where the engine (WEB_ENGINE, browser.mjs) cannot be driven here: skipped (status 77), or failed
// under CI=true.
//
//   PAGE=algorithm-screens.html FAULTS_PAGE=page-faults.html EXPECTED_SCREENS=expected_screens.json \
//     WEB_PACKAGES=dir WEB_ENGINE=firefox node programs_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { after, before } from 'node:test';
import { pathToFileURL } from 'node:url';

import { exitUnlessDrivable, launch, openPage, readScreen } from './browser.mjs';

exitUnlessDrivable();

export const expected = JSON.parse(readFileSync(process.env.EXPECTED_SCREENS, 'utf8'));
export const pageFile = process.env.PAGE;
export const pageUrl = pathToFileURL(pageFile).href;
export const lineRuns = expected.line_programs;
export const hashprobe = expected.hashprobe;
export const heapsort = lineRuns.find((run) => run.program === 'heapsort');
export const faultsUrl = pathToFileURL(process.env.FAULTS_PAGE).href;

// The browser of the run, started before the first test and closed after the last.
export let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// Makes the tab's next documents see a Mac (navigator.platform and the user agent, which xterm.js and
// the page read as they load).
export async function emulateMac(tab) {
  await tab.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, 'platform', {get: () => 'MacIntel'});
  });
  await tab.setUserAgent('Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko)');
}

export function padded(lines) {
  const all = [...lines];
  while (all.length < 25) all.push('');
  return all;
}

// `screen` with `typed` echoed after the text of line `line` on, wrapping at the 80th column, and the
// cursor after it (column, line from 1): {screen, cursor}.
export function withEcho(screen, line, typed) {
  const lines = [...screen];
  const characters = [...typed];
  const end = (lines[line - 1] === undefined ? 0 : [...lines[line - 1]].length) + characters.length;
  for (let at = line - 1; characters.length > 0; ++at) {
    while (lines.length <= at) lines.push('');
    lines[at] += characters.splice(0, 80 - [...lines[at]].length).join('');
  }
  return {screen: lines, cursor: [1 + (end % 80), line + Math.floor(end / 80)]};
}

// Until the terminal has parsed everything written to it so far: its writes are taken in order.
export async function settle(tab) {
  await tab.evaluate(() => new Promise((resolve) => window.algorithmScreens.terminal.write('', resolve)));
}

// How long a wait for the page may take. A busy machine with few processors may need many seconds to
// compile the module or to draw; a wait that is met ends at once, so a long one costs nothing.
export const deadlineMs = 60000;

// Waits until the screen and the cursor are `screen` and `cursor` (or the deadline passes) and returns
// what shows.
export async function waitForScreen(tab, screen, cursor) {
  const want = JSON.stringify([padded(screen), cursor]);
  const until = Date.now() + deadlineMs;
  for (;;) {
    await settle(tab);
    const shown = await readScreen(tab);
    if (JSON.stringify([shown.screen, shown.cursor]) === want || Date.now() > until) return shown;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The text of the terminal's rows as the page shows them (drawn at the next frame after a write), once
// they are `rows` or the deadline has passed.
export async function waitForRows(tab, rows) {
  const until = Date.now() + deadlineMs;
  for (;;) {
    const shown = await tab.$$eval('.xterm-rows > div', (divs) => divs.map((div) => div.textContent));
    const text = shown.map((row) => row.replace(/\u00a0/g, ' ').replace(/ +$/, ''));
    if (JSON.stringify(text) === JSON.stringify(rows) || Date.now() > until) return text;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

export async function waitForStatus(tab) {
  await tab.waitForFunction(() => document.getElementById('status').textContent !== '', {timeout: deadlineMs});
  await settle(tab);
  return readScreen(tab);
}

export function assertScreen(shown, screen, cursor, when) {
  assert.deepEqual(shown.screen, padded(screen), `the screen ${when}`);
  assert.deepEqual(shown.cursor, cursor, `the cursor ${when}`);
}

// A key by puppeteer's name, with modifiers before a "+": "Enter", "Alt+KeyN", "Control+KeyC".
export async function press(tab, chord) {
  const keys = chord.split('+');
  const key = keys.pop();
  for (const modifier of keys) await tab.keyboard.down(modifier);
  await tab.keyboard.press(key);
  for (const modifier of keys.reverse()) await tab.keyboard.up(modifier);
}

// The bytes of a row of the table of programs: a carriage return is Enter, anything else is typed.
export async function sendBytes(tab, bytes) {
  for (const character of bytes) {
    if (character === '\r') await press(tab, 'Enter');
    else await tab.keyboard.type(character);
  }
}

// tmux's names for the keys the end-to-end tests send by name, as puppeteer names them.
const keyByTmuxName = {Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Enter: 'Enter'};

export async function sendStep(tab, step) {
  if (step.literal) {
    await tab.keyboard.type(step.key);
    return;
  }
  assert.ok(step.key in keyByTmuxName, `no browser key for tmux's ${step.key}`);
  await press(tab, keyByTmuxName[step.key]);
}

// Opens the page at `url`, runs `body` and checks that nothing was fetched and nothing went wrong.
export async function withPage(url, body) {
  const {tab, seen} = await openPage(browser, url);
  try {
    await body(tab);
  } finally {
    await tab.close();
  }
  assert.deepEqual(seen.requests, [], 'requests that left the page');
  assert.deepEqual(seen.errors, [], 'errors in the page');
}

// The same with the page on `program`, as its address names it.
export async function withProgram(program, body) {
  await withPage(`${pageUrl}?program=${program}`, body);
}

export function statusOnce(shown, status) {
  assert.equal(shown.status, `exit status ${status}`);
}

// A server on the loopback that counts what it is asked, for the page to be served from or to be kept
// from reaching.
export async function countingServer(body) {
  const asked = [];
  const server = createServer((request, response) => {
    asked.push(request.url);
    if (request.url.startsWith('/page.html')) {
      response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'});
      response.end(readFileSync(pageFile));
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    await body(`http://127.0.0.1:${server.address().port}`, asked);
  } finally {
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
  }
}

export const programOrder = expected.programs.map((program) => program.name);

// The focused element as the tests name it: a program's button by its program, the terminal, a button
// by its id, or nothing.
export async function focused(tab) {
  return tab.evaluate(() => {
    const element = document.activeElement;
    if (element === null || element === document.body) return 'nothing';
    if (element.closest('#terminal') !== null) return 'terminal';
    return element.dataset.program ?? (element.id || element.tagName);
  });
}

// What has the focus after each of `count` presses of `chord`.
export async function focusWalk(tab, chord, count) {
  const seen = [];
  for (let i = 0; i < count; ++i) {
    await press(tab, chord);
    seen.push(await focused(tab));
  }
  return seen;
}

// The rendered extent of what the screen shows and of the page around it.
export async function measureScreen(tab) {
  return tab.evaluate(() => {
    const box = (element) => element.getBoundingClientRect();
    const rows = document.querySelector('.xterm-rows');
    // Each row's text from its first to its last character, as drawn.
    let left = Infinity;
    let right = -Infinity;
    for (const row of rows.children) {
      if (row.textContent.trim() === '') continue;
      const range = document.createRange();
      range.selectNodeContents(row);
      left = Math.min(left, range.getBoundingClientRect().left);
      right = Math.max(right, range.getBoundingClientRect().right);
    }
    // The right edge of what the scrollback's bar leaves uncovered, as drawn (a scaled screen included).
    const viewport = document.querySelector('.xterm-viewport');
    const drawnScale = box(viewport).width / viewport.offsetWidth;
    const uncovered = box(viewport).right - (viewport.offsetWidth - viewport.clientWidth) * drawnScale;
    return {
      left,
      right,
      uncovered,
      width: document.documentElement.clientWidth,
      pageWidth: document.documentElement.scrollWidth,
      fontSize: window.algorithmScreens.terminal.options.fontSize,
      columns: window.algorithmScreens.terminal.cols,
      screen: box(document.querySelector('.xterm-screen')).toJSON(),
      list: box(document.getElementById('programs')).toJSON(),
    };
  });
}

// Until the page has drawn two frames: a resize is taken at the next, the screen drawn after it.
export async function nextFrames(tab) {
  await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}
