// The page in Chromium, Firefox and WebKit: every program shows the same screens, cursor and exit status as in an
// 80x25 terminal, with the keys of the end-to-end tests; line editing, Ctrl+C, hashprobe's keys and
// their Alt forms; nothing is fetched; no error goes uncaught; and the page for everyone: a keyboard
// alone, copy and paste, any width and a touch screen, the accessibility tree, a Mac's Option, print, the
// address. The expected screens are the end-to-end tests' own table (EXPECTED_SCREENS, written by
// expected_screens_json).
//
//   PAGE=algorithm-screens.html EXPECTED_SCREENS=expected_screens.json WEB_PACKAGES=dir WEB_ENGINE=firefox \
//     node page_test.mjs
//
// WEB_ENGINE (chromium, firefox or webkit) picks the engine (browser.mjs); one that cannot be driven here
// ends the run at once: skipped (status 77), or failed under CI=true.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { clipboardText, engine, engineLacks, exitUnlessDrivable, launch, openPage, putOnClipboard, readScreen }
  from './browser.mjs';
import { printedRuns } from './pdf_text.mjs';

exitUnlessDrivable();

const expected = JSON.parse(readFileSync(process.env.EXPECTED_SCREENS, 'utf8'));
const pageFile = process.env.PAGE;
const pageUrl = pathToFileURL(pageFile).href;
const lineRuns = expected.line_programs;
const hashprobe = expected.hashprobe;
const heapsort = lineRuns.find((run) => run.program === 'heapsort');
const faultsUrl = pathToFileURL(process.env.FAULTS_PAGE).href;

// What the tests ask of the browser beyond driving a page, one engine's way each.

// The tab's accessibility tree as the browser gives it to a screen reader, flattened: {role, name,
// pressed, text} for every node, its text that of the text nodes under it.
async function accessibleNodes(tab) {
  const nodes = [];
  const visit = (node) => {
    const found = {role: node.role, name: node.name ?? '', pressed: node.pressed};
    nodes.push(found);
    const texts = (node.children ?? []).map(visit);
    found.text = node.role === 'StaticText' ? found.name : texts.join('');
    return found.text;
  };
  visit(await tab.accessibility.snapshot({interestingOnly: false}));
  return nodes;
}

// Makes the tab's next documents see a Mac (navigator.platform and the user agent, which xterm.js and
// the page read as they load).
async function emulateMac(tab) {
  await tab.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, 'platform', {get: () => 'MacIntel'});
  });
  await tab.setUserAgent('Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko)');
}

// Cmd with a key, and the editing command a Mac's menu gives for it ('paste'): a Mac's browser pastes
// on the menu's command, not on the key itself.
async function pressCommand(tab, code, command) {
  await tab.keyboard.down('Meta');
  await tab.keyboard.press(code, {commands: command === undefined ? [] : [command]});
  await tab.keyboard.up('Meta');
}

// A finger's tap on the element.
async function tap(tab, selector) {
  await tab.tap(selector);
}

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

function padded(lines) {
  const all = [...lines];
  while (all.length < 25) all.push('');
  return all;
}

// `screen` with `typed` echoed after the text of line `line` on, wrapping at the 80th column, and the
// cursor after it (column, line from 1): {screen, cursor}.
function withEcho(screen, line, typed) {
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
async function settle(tab) {
  await tab.evaluate(() => new Promise((resolve) => window.algorithmScreens.terminal.write('', resolve)));
}

// How long a wait for the page may take. A busy machine with few processors may need many seconds to
// compile the module or to draw; a wait that is met ends at once, so a long one costs nothing.
const deadlineMs = 60000;

// Waits until the screen and the cursor are `screen` and `cursor` (or the deadline passes) and returns
// what shows.
async function waitForScreen(tab, screen, cursor) {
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
async function waitForRows(tab, rows) {
  const until = Date.now() + deadlineMs;
  for (;;) {
    const shown = await tab.$$eval('.xterm-rows > div', (divs) => divs.map((div) => div.textContent));
    const text = shown.map((row) => row.replace(/\u00a0/g, ' ').replace(/ +$/, ''));
    if (JSON.stringify(text) === JSON.stringify(rows) || Date.now() > until) return text;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function waitForStatus(tab) {
  await tab.waitForFunction(() => document.getElementById('status').textContent !== '', {timeout: deadlineMs});
  await settle(tab);
  return readScreen(tab);
}

function assertScreen(shown, screen, cursor, when) {
  assert.deepEqual(shown.screen, padded(screen), `the screen ${when}`);
  assert.deepEqual(shown.cursor, cursor, `the cursor ${when}`);
}

// A key by puppeteer's name, with modifiers before a "+": "Enter", "Alt+KeyN", "Control+KeyC".
async function press(tab, chord) {
  const keys = chord.split('+');
  const key = keys.pop();
  for (const modifier of keys) await tab.keyboard.down(modifier);
  await tab.keyboard.press(key);
  for (const modifier of keys.reverse()) await tab.keyboard.up(modifier);
}

// The bytes of a row of the table of programs: a carriage return is Enter, anything else is typed.
async function sendBytes(tab, bytes) {
  for (const character of bytes) {
    if (character === '\r') await press(tab, 'Enter');
    else await tab.keyboard.type(character);
  }
}

// tmux's names for the keys the end-to-end tests send by name, as puppeteer names them.
const keyByTmuxName = {Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Enter: 'Enter'};

async function sendStep(tab, step) {
  if (step.literal) {
    await tab.keyboard.type(step.key);
    return;
  }
  assert.ok(step.key in keyByTmuxName, `no browser key for tmux's ${step.key}`);
  await press(tab, keyByTmuxName[step.key]);
}

// Opens the page at `url`, runs `body` and checks that nothing was fetched and nothing went wrong.
async function withPage(url, body) {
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
async function withProgram(program, body) {
  await withPage(`${pageUrl}?program=${program}`, body);
}

function statusOnce(shown, status) {
  assert.equal(shown.status, `exit status ${status}`);
}

test('every program of the table of programs has a run in this test', () => {
  const covered = new Set([...lineRuns.map((run) => run.program), 'hashprobe']);
  for (const program of expected.programs) assert.ok(covered.has(program.name), `${program.name} has no run here`);
});

for (const run of lineRuns) {
  test(`${run.program} shows its screen, takes typing and ends after Enter`, async () => {
    await withProgram(run.program, async (tab) => {
      let shown = run.screen;
      let cursor = run.cursor;
      assertScreen(await waitForScreen(tab, shown, cursor), shown, cursor, 'while it waits');
      if (run.typed !== '') {
        await tab.keyboard.type(run.typed);
        shown = withEcho(shown, cursor[1], run.typed).screen;
        cursor = run.typed_cursor;
        assertScreen(await waitForScreen(tab, shown, cursor), shown, cursor, 'after typing');
      }
      await sendBytes(tab, expected.programs.find((program) => program.name === run.program).finishing_keys);
      const ended = await waitForStatus(tab);
      statusOnce(ended, 0);
      assert.equal(ended.report, '');
      assert.deepEqual(ended.all, shown, 'everything it left, the scrollback included');
      assertScreen(ended, shown.slice(run.scrolled), run.end_cursor, 'once it has ended');
    });
  });
}

test('hashprobe shows the screen of every key and ends with its exit item', async () => {
  await withProgram('hashprobe', async (tab) => {
    const menuCursor = [1, hashprobe.menu.cursor_line];
    assertScreen(await waitForScreen(tab, hashprobe.menu.screen, menuCursor), hashprobe.menu.screen, menuCursor,
                 'at start');
    for (const step of hashprobe.steps) {
      await sendStep(tab, step);
      const cursor = [1, step.cursor_line];
      assertScreen(await waitForScreen(tab, step.screen, cursor), step.screen, cursor, `after ${step.key}`);
    }
    await sendBytes(tab, expected.programs.find((program) => program.name === 'hashprobe').finishing_keys);
    const ended = await waitForStatus(tab);
    statusOnce(ended, 0);
    assert.deepEqual(ended.screen, padded(hashprobe.menu.screen));
  });
});

// On a Mac, Option with a key is Alt with it, as a terminal's "Option as Meta" makes it: without that a
// Mac's browser takes Option+M as the character µ, which hashprobe answers with its bare menu.
const platforms = [
  {name: 'as it is', emulate: null},
  {name: 'as Option on a Mac', emulate: emulateMac, skip: engineLacks('newDocumentScript')},
];
for (const platform of platforms) {
  test(`hashprobe's Alt forms act as its menu keys, ${platform.name}`, {skip: platform.skip}, async () => {
    const stepFor = (key) => hashprobe.steps.filter((step) => step.key === key);
    // The steps' screens in their order: the table before the probes, the probes, the filled table.
    const [emptyTable, filledTable] = stepFor('2');
    const [probes] = stepFor('1');
    const alt = [
      {chord: 'Alt+KeyM', acts_as: emptyTable},
      {chord: 'Alt+KeyN', acts_as: probes},
      {chord: 'Alt+KeyM', acts_as: filledTable},
    ];
    const url = `${pageUrl}?program=hashprobe`;
    await withPage(url, async (tab) => {
      if (platform.emulate !== null) {
        await platform.emulate(tab);
        await tab.goto(url);
        assert.equal(await tab.evaluate(() => navigator.platform), 'MacIntel', 'the platform the page sees');
      }
      for (const {chord, acts_as: step} of alt) {
        await press(tab, chord);
        const cursor = [1, step.cursor_line];
        assertScreen(await waitForScreen(tab, step.screen, cursor), step.screen, cursor,
                     `${platform.name}, after ${chord}`);
      }
      await press(tab, 'Alt+Comma');
      statusOnce(await waitForStatus(tab), 0);
    });
  });
}

test('Ctrl+Z and Ctrl+\\ stop and quit nothing in a page and are no keys', async () => {
  // Any key but the menu's own shows the bare menu: a control key that reached hashprobe would.
  const [emptyTable] = hashprobe.steps.filter((step) => step.key === '2');
  const [probes] = hashprobe.steps.filter((step) => step.key === '1');
  await withProgram('hashprobe', async (tab) => {
    await tab.keyboard.type('2');
    const cursor = [1, emptyTable.cursor_line];
    await waitForScreen(tab, emptyTable.screen, cursor);
    await press(tab, 'Control+KeyZ');
    await press(tab, 'Control+Backslash');
    await settle(tab);
    assertScreen(await readScreen(tab), emptyTable.screen, cursor, 'after Ctrl+Z and Ctrl+\\');
    await tab.keyboard.type('1');
    const probesCursor = [1, probes.cursor_line];
    assertScreen(await waitForScreen(tab, probes.screen, probesCursor), probes.screen, probesCursor, 'after 1');
    const shown = await readScreen(tab);
    assert.equal(shown.status, '', 'the program goes on');
  });
});

test('the line input echoes, edits and limits what is typed as in a terminal', async () => {
  const x = (count) => 'x'.repeat(count);
  const cases = [
    {name: 'Backspace takes back the last character', keys: ['abc', 'Backspace'], echo: 'ab'},
    // A key within the Escape wait would make Escape its Alt form: the typing goes on only once the
    // line has been taken back, which a fixed pause cannot promise on a busy machine.
    {name: 'Escape takes back the whole line', keys: ['abc', 'Escape', 'taken back', 'd'], echo: 'd'},
    {name: 'the line stops at 126 characters', keys: [x(130)], echo: x(126)},
    {name: 'Escape takes back a line that wrapped', keys: [x(100), 'Escape', 'taken back', 'y'], echo: 'y'},
    {name: 'Backspace goes back over the wrap', keys: [x(81), 'Backspace', 'Backspace', 'z'], echo: x(79) + 'z'},
    {name: 'Cyrillic is echoed as typed', keys: ['жук', 'Backspace'], echo: 'жу'},
  ];
  const named = new Set(['Backspace', 'Escape']);
  for (const c of cases) {
    await withProgram('heapsort', async (tab) => {
      await waitForScreen(tab, heapsort.screen, heapsort.cursor);
      for (const key of c.keys) {
        if (key === 'taken back') {
          assertScreen(await waitForScreen(tab, heapsort.screen, heapsort.cursor), heapsort.screen, heapsort.cursor,
                       `${c.name}, once Escape has acted`);
        } else if (named.has(key)) await press(tab, key);
        else await tab.keyboard.type(key);
      }
      const {screen, cursor} = withEcho(heapsort.screen, heapsort.cursor[1], c.echo);
      assertScreen(await waitForScreen(tab, screen, cursor), screen, cursor, c.name);
      await press(tab, 'Enter');
      statusOnce(await waitForStatus(tab), 0);
    });
  }
});

test('Ctrl+C ends a program at once with ^C and status 255', async () => {
  const cases = [
    {program: 'heapsort', screen: heapsort.screen, cursor: heapsort.cursor, typed: 'ab'},
    {program: 'hashprobe', screen: hashprobe.menu.screen, cursor: [1, hashprobe.menu.cursor_line], typed: ''},
  ];
  for (const c of cases) {
    await withProgram(c.program, async (tab) => {
      await waitForScreen(tab, c.screen, c.cursor);
      await tab.keyboard.type(c.typed);
      // Ctrl+C discards the keys still waiting: it is typed once the program has echoed the others.
      const {screen: typed, cursor: typedCursor} = withEcho(c.screen, c.cursor[1], c.typed);
      assertScreen(await waitForScreen(tab, typed, typedCursor), typed, typedCursor, `${c.program} before Ctrl+C`);
      await press(tab, 'Control+KeyC');
      const ended = await waitForStatus(tab);
      statusOnce(ended, 255);
      const {screen} = withEcho(c.screen, c.cursor[1], `${c.typed}^C`);
      assertScreen(ended, screen, [1, c.cursor[1] + 1], `${c.program} after Ctrl+C`);
    });
  }
});

test('the page chooses, runs and runs again, with its screen in the page as text', async () => {
  await withPage(pageUrl, async (tab) => {
    assert.deepEqual((await readScreen(tab)).screen, padded([]), 'nothing runs before a choice');
    await tab.click('button[data-program="heapsort"]');
    assertScreen(await waitForScreen(tab, heapsort.screen, heapsort.cursor), heapsort.screen, heapsort.cursor,
                 'once chosen');
    assert.deepEqual(await waitForRows(tab, padded(heapsort.screen)), padded(heapsort.screen),
                     "the terminal's rows in the page");
    await press(tab, 'Enter');
    statusOnce(await waitForStatus(tab), 0);
    assert.equal(await tab.$eval('body', (body) => body.innerText.split('exit status').length - 1), 1,
                 'the status is shown once');
    await tab.click('#again');
    assertScreen(await waitForScreen(tab, heapsort.screen, heapsort.cursor), heapsort.screen, heapsort.cursor,
                 'run again');
    assert.equal((await readScreen(tab)).status, '', 'no status while it runs again');
  });
});

// How each engine words the trap of WebAssembly's unreachable instruction, which the page shows as it is.
const unreachableTrap = new RegExp(`^trap stopped with a fault of the page's module: ${{
  chromium: 'unreachable',
  firefox: 'unreachable executed',
  webkit: "Unreachable code should not be executed \\(evaluating '[^']*'\\)",
}[engine]}$`);

// The line of page_faults.cpp that holds `text`, as a failure report names it.
function faultsLineOf(text) {
  const source = readFileSync(fileURLToPath(new URL('page_faults.cpp', import.meta.url)), 'utf8').split('\n');
  const found = source.findIndex((line) => line.includes(text));
  assert.ok(found >= 0, `page_faults.cpp has no line with ${text}`);
  return found + 1;
}

test('the stack used up, memory used up and a trap of the module end as failures, never a hang', async () => {
  const memoryReport = `Runtime error 203 at web/tests/page_faults.cpp:${faultsLineOf('new_node<ProbeNode>()')}.`;
  const cases = [
    // What was buffered goes out first, then the report, as in a terminal where both show.
    {program: 'stack', status: 'exit status 202', report: 'Runtime error 202 at page_faults.\n',
     screen: ['глубжеRuntime error 202 at page_faults.']},
    {program: 'memory', status: 'exit status 203', report: `${memoryReport}\n`, screen: [memoryReport]},
    // A trap after a wait for a key, when the module runs again from the page's key handler.
    {program: 'trap', key: 'a', status: unreachableTrap, report: '',
     screen: ['ловушка']},
  ];
  for (const c of cases) {
    await withPage(`${faultsUrl}?program=${c.program}`, async (tab) => {
      if (c.key !== undefined) {
        await waitForScreen(tab, c.screen, [1, 2]);
        await tab.keyboard.type(c.key);
      }
      const ended = await waitForStatus(tab);
      if (typeof c.status === 'string') assert.equal(ended.status, c.status, c.program);
      else assert.match(ended.status, c.status, c.program);
      assert.equal(ended.report, c.report, c.program);
      assert.deepEqual(ended.screen.slice(0, c.screen.length), c.screen, c.program);
    });
  }
});


// A server on the loopback that counts what it is asked, for the page to be served from or to be kept
// from reaching.
async function countingServer(body) {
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

test('the page runs from a web server too, asking it for nothing but itself', async () => {
  await countingServer(async (origin, asked) => {
    await withPage(`${origin}/page.html?program=heapsort`, async (tab) => {
      assertScreen(await waitForScreen(tab, heapsort.screen, heapsort.cursor), heapsort.screen, heapsort.cursor,
                   'served');
      await press(tab, 'Enter');
      statusOnce(await waitForStatus(tab), 0);
    });
    assert.deepEqual(asked, ['/page.html?program=heapsort']);
  });
});

test("the page's policy lets nothing be fetched", async () => {
  await countingServer(async (origin, asked) => {
    const {tab, seen} = await openPage(browser, `${pageUrl}?program=heapsort`);
    try {
      const outcomes = await tab.evaluate(async (target) => {
        const tries = {
          fetch: () => fetch(`${target}/fetch`),
          image: () => new Promise((resolve, reject) => {
            const image = new Image();
            image.onload = resolve;
            image.onerror = reject;
            image.src = `${target}/image`;
          }),
          script: () => new Promise((resolve, reject) => {
            const script = document.createElement('script');
            script.onload = resolve;
            script.onerror = reject;
            script.src = `${target}/script`;
            document.head.append(script);
          }),
        };
        const found = {};
        for (const [name, attempt] of Object.entries(tries)) {
          try {
            await attempt();
            found[name] = 'loaded';
          } catch {
            found[name] = 'refused';
          }
        }
        return found;
      }, origin);
      assert.deepEqual(outcomes, {fetch: 'refused', image: 'refused', script: 'refused'});
    } finally {
      await tab.close();
    }
    assert.deepEqual(asked, [], 'what the server was asked');
    // The policy's own reports of what it refused (Firefox spells its name with hyphens).
    assert.deepEqual(seen.errors.filter((error) => !/Content[- ]Security[- ]Policy/.test(error)), []);
  });
});

// ---- The page for everyone ----

const programOrder = expected.programs.map((program) => program.name);

// The focused element as the tests name it: a program's button by its program, the terminal, a button
// by its id, or nothing.
async function focused(tab) {
  return tab.evaluate(() => {
    const element = document.activeElement;
    if (element === null || element === document.body) return 'nothing';
    if (element.closest('#terminal') !== null) return 'terminal';
    return element.dataset.program ?? (element.id || element.tagName);
  });
}

// What has the focus after each of `count` presses of `chord`.
async function focusWalk(tab, chord, count) {
  const seen = [];
  for (let i = 0; i < count; ++i) {
    await press(tab, chord);
    seen.push(await focused(tab));
  }
  return seen;
}

test('a keyboard alone reaches every program and Run again, and leaves the screen while a program runs', async () => {
  const [emptyTable] = hashprobe.steps.filter((step) => step.key === '2');
  const menuCursor = [1, hashprobe.menu.cursor_line];
  await withPage(pageUrl, async (tab) => {
    // The terminal is the page's last stop while no program runs: a stop is put after it, so that the
    // walk never goes past the end of the page, where each browser takes the focus somewhere else.
    await tab.evaluate(() => {
      const stop = document.createElement('button');
      stop.id = 'after-page';
      document.body.append(stop);
    });
    // The list first; with no program running the terminal passes Tab on.
    assert.deepEqual(await focusWalk(tab, 'Tab', programOrder.length + 3),
                     [...programOrder, 'copy-screen', 'terminal', 'after-page'], 'Tab from the start of the page');
    assert.deepEqual(await focusWalk(tab, 'Shift+Tab', 2), ['terminal', 'copy-screen'],
                     'Shift+Tab back over the idle terminal');

    await focusWalk(tab, 'Shift+Tab', programOrder.length);
    assert.equal(await focused(tab), 'hashprobe');
    await press(tab, 'Enter');
    assert.equal(await focused(tab), 'terminal', 'a program chosen by Enter has the keys');
    await waitForScreen(tab, hashprobe.menu.screen, menuCursor);
    await tab.keyboard.type('2');
    await waitForScreen(tab, emptyTable.screen, [1, emptyTable.cursor_line]);
    // Tab is a key of the program's: hashprobe answers any key but its own with the bare menu.
    await press(tab, 'Tab');
    assertScreen(await waitForScreen(tab, hashprobe.menu.screen, menuCursor), hashprobe.menu.screen, menuCursor,
                 'after Tab');
    assert.equal(await focused(tab), 'terminal', 'Tab stays in the terminal while a program runs');

    assert.deepEqual(await focusWalk(tab, 'Shift+Tab', 1 + programOrder.length),
                     ['copy-screen', ...[...programOrder].reverse()], 'Shift+Tab out of the running program');
    assert.equal((await readScreen(tab)).status, '', 'the program still runs');
    assert.deepEqual(await focusWalk(tab, 'Tab', programOrder.length + 1),
                     [...programOrder.slice(1), 'copy-screen', 'terminal'], 'Tab back to the program');
    await tab.keyboard.type('3');
    statusOnce(await waitForStatus(tab), 0);
    assert.equal(await focused(tab), 'again', 'focus at the end');
    assert.deepEqual(await focusWalk(tab, 'Shift+Tab', 2 + programOrder.length),
                     ['terminal', 'copy-screen', ...[...programOrder].reverse()], 'Shift+Tab from Run again');
    assert.deepEqual(await focusWalk(tab, 'Tab', programOrder.length + 2),
                     [...programOrder.slice(1), 'copy-screen', 'terminal', 'again'], 'Tab to Run again');
    await press(tab, 'Enter');
    assertScreen(await waitForScreen(tab, hashprobe.menu.screen, menuCursor), hashprobe.menu.screen, menuCursor,
                 'run again by Enter');
    assert.equal(await focused(tab), 'terminal');
  });
});

// Once the page says it has copied `what` (its note beside the screen, set when the copy is done), what
// the clipboard holds.
async function copiedText(tab, what) {
  await tab.waitForFunction((said) => document.getElementById('copied').textContent === said,
                            {timeout: deadlineMs}, `Copied ${what}.`);
  return clipboardText(browser);
}

const rowsText = (lines) => lines.map((line) => `${line}\n`).join('');

test('Ctrl+C copies a selection, Ctrl+V pastes as typing, Copy screen copies the rows', async () => {
  const x = (count) => 'x'.repeat(count);
  const pastes = [
    {chord: 'Control+KeyV', text: 'abc', echo: 'abc'},
    {chord: 'Control+Shift+KeyV', text: 'жук', echo: 'жук'},
    {chord: 'Control+KeyV', text: x(130), echo: x(126)},
    // A line end in the text is Enter, which ends the line input: what follows it is never typed.
    {chord: 'Control+KeyV', text: 'ab\ncd', echo: 'ab', ends: true},
  ];
  await countingServer(async (origin) => {
    const url = `${origin}/page.html?program=heapsort`;
    await withPage(url, async (tab) => {
      await waitForScreen(tab, heapsort.screen, heapsort.cursor);
      const selected = await tab.evaluate(() => {
        window.algorithmScreens.terminal.selectLines(0, 2);
        return window.algorithmScreens.terminal.getSelection();
      });
      assert.ok(selected.includes(heapsort.screen[0].trim()), 'the selection holds the first row');
      await press(tab, 'Control+KeyC');
      assert.equal(await copiedText(tab, 'the selection'), selected, 'the clipboard after Ctrl+C');
      assert.equal(await tab.evaluate(() => window.algorithmScreens.terminal.hasSelection()), false,
                   'the selection once copied');
      await settle(tab);
      const shown = await readScreen(tab);
      assertScreen(shown, heapsort.screen, heapsort.cursor, 'after Ctrl+C with a selection');
      assert.equal(shown.status, '', 'Ctrl+C with a selection leaves the program running');

      await tab.click('#copy-screen');
      assert.equal(await copiedText(tab, 'the screen'), rowsText(heapsort.screen), 'Copy screen');
    });

    for (const c of pastes) {
      await withPage(url, async (tab) => {
        await waitForScreen(tab, heapsort.screen, heapsort.cursor);
        await putOnClipboard(browser, c.text);
        await press(tab, c.chord);
        const {screen, cursor} = withEcho(heapsort.screen, heapsort.cursor[1], c.echo);
        if (c.ends) {
          const ended = await waitForStatus(tab);
          statusOnce(ended, 0);
          assert.deepEqual(ended.all.slice(0, screen.length), screen, `${c.chord} of ${JSON.stringify(c.text)}`);
        } else {
          assertScreen(await waitForScreen(tab, screen, cursor), screen, cursor, `${c.chord} of ${c.text}`);
        }
      });
    }
  });
});

test("on a Mac Cmd+C copies and Cmd+V pastes, as the note beside the screen says", {
  skip: engineLacks('newDocumentScript'),
}, async (t) => {
  await countingServer(async (origin) => {
    const url = `${origin}/page.html?program=heapsort`;
    await withPage(url, async (tab) => {
      await emulateMac(tab);
      await tab.goto(url);
      await waitForScreen(tab, heapsort.screen, heapsort.cursor);
      const selected = await tab.evaluate(() => {
        window.algorithmScreens.terminal.selectLines(0, 0);
        return window.algorithmScreens.terminal.getSelection();
      });
      assert.match(await tab.$eval('#screen-note', (note) => note.textContent), /Cmd\+C copies .* Cmd\+V\s+pastes/,
                   "the note beside the screen names a Mac's keys");
      await pressCommand(tab, 'KeyC');
      assert.equal(await copiedText(tab, 'the selection'), selected, 'the clipboard after Cmd+C');
      await t.test('Cmd+V pastes', {skip: engineLacks('keyCommands')}, async () => {
        await putOnClipboard(browser, 'mac');
        await pressCommand(tab, 'KeyV', 'paste');
        const {screen, cursor} = withEcho(heapsort.screen, heapsort.cursor[1], 'mac');
        assertScreen(await waitForScreen(tab, screen, cursor), screen, cursor, 'after Cmd+V on a Mac');
      });
    });
  });
});

// The rendered extent of what the screen shows and of the page around it.
async function measureScreen(tab) {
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
async function nextFrames(tab) {
  await tab.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

test('all 80 columns are in view from a 320-pixel phone to a 4K monitor, the list below them when narrow', async () => {
  const windows = [
    {width: 320, height: 568, list: 'below'},
    {width: 360, height: 640, list: 'below'},
    {width: 1024, height: 768, list: 'below'},
    {width: 1366, height: 768, list: 'beside'},
    {width: 3840, height: 2160, list: 'beside'},
  ];
  // A line of 80 characters fills the row from its first column to its last.
  const full = 'ж'.repeat(80);
  for (const size of windows) {
    await withProgram('heapsort', async (tab) => {
      await tab.setViewport({width: size.width, height: size.height});
      await waitForScreen(tab, heapsort.screen, heapsort.cursor);
      await tab.keyboard.type(full);
      const echoed = withEcho(heapsort.screen, heapsort.cursor[1], full);
      await waitForScreen(tab, echoed.screen, echoed.cursor);
      await nextFrames(tab);
      const shown = await measureScreen(tab);
      const at = `at ${size.width}x${size.height}`;
      assert.equal(shown.columns, 80, at);
      assert.ok(shown.left >= 0 && shown.right <= shown.width,
                `the rows' text, ${shown.left} to ${shown.right}, ${at}`);
      assert.ok(shown.right - shown.left >= 0.9 * shown.screen.width, `the full row spans the screen ${at}`);
      // A glyph may reach a pixel past its cell: a bar over no more than a quarter of a column hides none.
      assert.ok(shown.right <= shown.uncovered + shown.screen.width / shown.columns / 4,
                `the scroll bar, from ${shown.uncovered}, covers the rows' text up to ${shown.right} ${at}`);
      assert.ok(shown.pageWidth <= shown.width, `the page scrolls sideways ${at}: ${shown.pageWidth} wide`);
      assert.ok(shown.fontSize >= 6, `font ${shown.fontSize} ${at}`);
      if (size.list === 'below') assert.ok(shown.list.top >= shown.screen.bottom, `the list below the screen ${at}`);
      else assert.ok(shown.list.left >= shown.screen.right, `the list beside the screen ${at}`);
    });
  }
});

test('on a touch screen a tap on the screen takes the keys, and Escape and Ctrl+C have buttons', {
  skip: engineLacks('touch'),
}, async () => {
  const touchKey = (name) => `.touch-keys button[data-bytes="${name === 'Escape' ? 27 : 3}"]`;
  await withProgram('heapsort', async (tab) => {
    assert.equal(await tab.$eval('.touch-keys', (keys) => getComputedStyle(keys).display), 'none',
                 'no touch keys without a touch screen');
  });
  await withProgram('heapsort', async (tab) => {
    await tab.setViewport({width: 360, height: 640, hasTouch: true, isMobile: true});
    await tab.goto(`${pageUrl}?program=heapsort`);
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    await tab.evaluate(() => document.activeElement.blur());
    await tap(tab, '#terminal');
    assert.equal(await focused(tab), 'terminal', 'a tap on the screen');
    await tab.keyboard.type('abc');
    const typed = withEcho(heapsort.screen, heapsort.cursor[1], 'abc');
    await waitForScreen(tab, typed.screen, typed.cursor);
    await tap(tab, touchKey('Escape'));
    assertScreen(await waitForScreen(tab, heapsort.screen, heapsort.cursor), heapsort.screen, heapsort.cursor,
                 'after the Escape button');
    assert.equal(await focused(tab), 'terminal', 'the keys stay with the terminal');
    await tab.keyboard.type('d');
    const retyped = withEcho(heapsort.screen, heapsort.cursor[1], 'd');
    await waitForScreen(tab, retyped.screen, retyped.cursor);
    await tap(tab, touchKey('Ctrl+C'));
    const ended = await waitForStatus(tab);
    statusOnce(ended, 255);
    assertScreen(ended, withEcho(heapsort.screen, heapsort.cursor[1], 'd^C').screen, [1, heapsort.cursor[1] + 1],
                 'after the Ctrl+C button');
  });
});

// What a screen reader is given, as the page's elements say it in every engine: the screen's rows in a
// list that is neither hidden from the accessibility tree nor out of the layout (only out of sight), kept
// as the screen changes; the program buttons' names and pressed state; the end in a live region.
test("the page mirrors the screen's rows for screen readers, and says the buttons' state and the end", async () => {
  await withProgram('heapsort', async (tab) => {
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    const mirror = async (lines) => {
      const want = JSON.stringify(padded(lines));
      await tab.waitForFunction((wanted) => JSON.stringify(Array.from(document.querySelectorAll('#screen-rows > li'),
                                                                      (item) => item.textContent.replace(/ +$/, '')))
                                            === wanted, {timeout: deadlineMs}, want).catch(() => {});
      return tab.$$eval('#screen-rows > li', (items) => items.map((item) => item.textContent.replace(/ +$/, '')));
    };
    const list = await tab.$eval('#screen-rows', (element) => {
      const hidden = [];
      for (let at = element; at !== null; at = at.parentElement) {
        const style = getComputedStyle(at);
        if (at.getAttribute('aria-hidden') === 'true' || at.hidden || style.display === 'none' ||
            style.visibility === 'hidden') {
          hidden.push(at.id || at.tagName);
        }
      }
      return {role: element.getAttribute('role') ?? {UL: 'list', OL: 'list'}[element.tagName],
              itemRoles: [...new Set(Array.from(element.children, (item) => item.getAttribute('role') ??
                                                                            {LI: 'listitem'}[item.tagName]))],
              name: element.getAttribute('aria-label'), live: element.getAttribute('aria-live'), hidden};
    });
    assert.deepEqual(list, {role: 'list', itemRoles: ['listitem'], name: "The screen's rows", live: 'polite',
                            hidden: []}, "the list of the screen's rows");
    assert.deepEqual(await mirror(heapsort.screen), padded(heapsort.screen), "the screen's rows in the list");
    await tab.keyboard.type('ab');
    const typed = withEcho(heapsort.screen, heapsort.cursor[1], 'ab').screen;
    assert.deepEqual(await mirror(typed), padded(typed), 'the list after typing');
    const buttons = await tab.$$eval('#programs button', (elements) => elements.map((button) => [
      button.textContent.trim(), button.getAttribute('aria-pressed')]));
    assert.deepEqual(buttons, programOrder.map((name) => [name, String(name === 'heapsort')]), 'the program buttons');
    await press(tab, 'Enter');
    statusOnce(await waitForStatus(tab), 0);
    const status = await tab.$eval('#status', (line) => [line.getAttribute('role'), line.textContent]);
    assert.deepEqual(status, ['status', 'exit status 0'], 'the end is said in a live region');
  });
});

test("the accessibility tree holds the screen's rows, the buttons' names and pressed state, and the end", {
  skip: engineLacks('accessibility'),
}, async () => {
  await withProgram('heapsort', async (tab) => {
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    await waitForRows(tab, padded(heapsort.screen));
    await nextFrames(tab);
    const nodes = await accessibleNodes(tab);
    const items = nodes.filter((node) => node.role === 'listitem').map((node) => node.text);
    for (const row of heapsort.screen.filter((line) => line.trim() !== '')) {
      assert.ok(items.some((item) => item.replace(/\s+/g, ' ').trim() === row.replace(/\s+/g, ' ').trim()),
                `no row "${row}" among ${JSON.stringify(items)}`);
    }
    const buttons = nodes.filter((node) => node.role === 'button' && programOrder.includes(node.name));
    assert.deepEqual(buttons.map((button) => [button.name, button.pressed]),
                     programOrder.map((name) => [name, name === 'heapsort']));
    await press(tab, 'Enter');
    statusOnce(await waitForStatus(tab), 0);
    const status = await tab.$eval('#status', (line) => [line.getAttribute('role'), line.textContent]);
    assert.deepEqual(status, ['status', 'exit status 0'], 'the end is said in a live region');
    assert.ok((await accessibleNodes(tab)).some((node) => node.role === 'status' && node.text === 'exit status 0'),
              'the end in the tree');
  });
});

// The contrast of two colours as WCAG 2.1 reckons it, from 1 to 21.
function contrast(first, second) {
  const luminance = ([r, g, b]) => {
    const linear = (value) => {
      const c = value / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// The colour of the text of each element that `selector` finds and the colour behind it: the first
// background that is not transparent among it and its ancestors (white, the paper, when none has one).
// On paper the backgrounds are dropped, as browsers print them, but for an image they keep.
async function colours(tab, selector, printed) {
  return tab.$$eval(selector, (elements, printed) => {
    const rgb = (text) => text.match(/[\d.]+/g).map(Number);
    const opaque = (text) => {
      const parts = rgb(text);
      return parts.length < 4 || parts[3] > 0;
    };
    return elements.filter((element) => element.textContent.trim() !== '').map((element) => {
      let behind = [255, 255, 255];
      if (!printed) {
        for (let at = element; at !== null; at = at.parentElement) {
          const background = getComputedStyle(at).backgroundColor;
          if (opaque(background)) {
            behind = rgb(background).slice(0, 3);
            break;
          }
        }
      }
      return {text: element.textContent.trim().slice(0, 20), colour: rgb(getComputedStyle(element).color).slice(0, 3),
              behind};
    });
  }, printed);
}

// On screen, the medium every engine shows a page in; printed, by the emulation of the print medium.
const media = [
  {name: 'screen', least: 4.5, printed: false},
  {name: 'print', least: 7, printed: true, skip: engineLacks('mediaType')},
];
for (const medium of media) {
  test(`the page and the screen are readable in the ${medium.name} medium` +
       `${medium.printed ? ', black rows on white on paper' : ''}`, {skip: medium.skip}, async () => {
    await withProgram('heapsort', async (tab) => {
      await waitForScreen(tab, heapsort.screen, heapsort.cursor);
      if (medium.printed) await tab.emulateMediaType(medium.name);
      await nextFrames(tab);
      const rowSpans = await colours(tab, '.xterm-rows > div, .xterm-rows span', medium.printed);
      assert.ok(rowSpans.length >= heapsort.screen.filter((line) => line.trim() !== '').length, 'the rows are there');
      const texts = await colours(tab, 'h1, aside p, dd, #programs li, button, .screen-note, #status, #report',
                                  medium.printed);
      assert.ok(texts.some((text) => text.text === 'heapsort'), "the chosen program's button");
      for (const text of [...rowSpans, ...texts]) {
        const ratio = contrast(text.colour, text.behind);
        assert.ok(ratio >= (rowSpans.includes(text) ? medium.least : 4.5),
                  `${medium.name}: "${text.text}" in ${text.colour} on ${text.behind}, ${ratio.toFixed(2)}:1`);
      }
      if (medium.printed) {
        for (const row of rowSpans) assert.deepEqual(row.colour, [0, 0, 0], `printed row "${row.text}"`);
        const shown = await measureScreen(tab);
        // A page of A4 or Letter, less its margins, holds 7 inches.
        assert.ok(shown.screen.width <= 7 * 96, `the printed screen is ${shown.screen.width} px wide`);
        assert.ok(shown.right <= shown.screen.right + 1, 'the printed rows within the screen');
        const aside = await tab.$eval('aside', (element) => getComputedStyle(element).display);
        assert.notEqual(aside, 'none', "the page's text is printed");
      }
    });
  });
}

// The page as the engine prints it, to a PDF: every text on the paper (backgrounds dropped, as browsers
// print) at least 7:1 on white, the screen's rows there in the terminal's font, the page's text and
// every program's name there too. An engine darkens text too light for the paper of its own accord
// (Firefox to black, Chromium light greys only), so the print medium's own colours are the test above.
test('printed, the rows are black on white and the text of the page is on the paper', {skip: engineLacks('print')},
     async () => {
  await withProgram('heapsort', async (tab) => {
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    await waitForRows(tab, padded(heapsort.screen));
    const intro = await tab.$eval('aside p', (paragraph) => paragraph.textContent);
    const runs = printedRuns(Buffer.from(await tab.pdf()));
    const bare = (text) => text.replace(/\s+/g, '');
    for (const run of runs.filter((each) => each.text.trim() !== '')) {
      const ratio = contrast(run.colour, [255, 255, 255]);
      assert.ok(ratio >= 7, `printed "${run.text.slice(0, 20)}" in ${run.colour}, ${ratio.toFixed(2)}:1`);
    }
    const monospaced = bare(runs.filter((run) => /mono/i.test(run.font)).map((run) => run.text).join(''));
    for (const row of heapsort.screen.filter((line) => line.trim() !== '')) {
      assert.ok(monospaced.includes(bare(row)), `the printed rows lack "${row}"`);
    }
    const printed = bare(runs.map((run) => run.text).join(''));
    assert.ok(printed.includes(bare(intro)), "the page's text on the paper");
    for (const name of programOrder) assert.ok(printed.includes(name), `${name}'s button on the paper`);
  });
});

test('?program= and #program= start a program, a choice is kept in the address, a wrong name is quoted', async () => {
  const choices = programOrder.join(', ');
  const noSuch = (name) => `There is no program called "${name}": choose one of ${choices}.`;
  const addresses = [
    {address: '?program=heapsort', runs: true},
    {address: '#program=heapsort', runs: true},
    {address: '?program=', says: noSuch('')},
    {address: '?program=heapsort%20', says: noSuch('heapsort ')},
    {address: '?program=nosuch', says: noSuch('nosuch')},
    {address: '#program=nosuch', says: noSuch('nosuch')},
  ];
  for (const c of addresses) {
    await withPage(`${pageUrl}${c.address}`, async (tab) => {
      if (c.runs) {
        assertScreen(await waitForScreen(tab, heapsort.screen, heapsort.cursor), heapsort.screen, heapsort.cursor,
                     c.address);
      } else {
        const shown = await readScreen(tab);
        assert.equal(shown.status, c.says, c.address);
        assert.deepEqual(shown.screen, padded([]), `${c.address} starts nothing`);
      }
    });
  }

  await withProgram('shellsort', async (tab) => {
    // A hash that names no program is no choice, and a choice by button drops it.
    await tab.evaluate(() => {
      location.hash = 'programs';
    });
    const before = await tab.evaluate(() => history.length);
    await tab.click('button[data-program="listmerge"]');
    await tab.click('button[data-program="heapsort"]');
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    await press(tab, 'Enter');
    await waitForStatus(tab);
    await tab.click('#again');
    const after = await tab.evaluate(() => [location.search, location.hash, history.length]);
    assert.deepEqual(after, ['?program=heapsort', '', before], 'the address replaced, not added to');
    // The address, once reloaded, runs the program chosen.
    await tab.goto(await tab.evaluate(() => location.href));
    assertScreen(await waitForScreen(tab, heapsort.screen, heapsort.cursor), heapsort.screen, heapsort.cursor,
                 'after a reload');
    // A #program= given to the open page.
    const [listmerge] = lineRuns.filter((run) => run.program === 'listmerge');
    await tab.evaluate(() => {
      location.hash = 'program=listmerge';
    });
    assertScreen(await waitForScreen(tab, listmerge.screen, listmerge.cursor), listmerge.screen, listmerge.cursor,
                 '#program=listmerge on the open page');
    assert.equal(await tab.evaluate(() => location.search + location.hash), '?program=listmerge');
  });
});
