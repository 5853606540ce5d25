// The page in Chromium, Firefox and WebKit: every program shows the same screens, cursor and exit status as in an
// 80x25 terminal, with the keys of the end-to-end tests; line editing, Ctrl+C, hashprobe's keys and
// their Alt forms; nothing is fetched; no error goes uncaught. The expected screens are the end-to-end
// tests' own table (EXPECTED_SCREENS, written by expected_screens_json).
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

import { engine, exitUnlessDrivable, launch, openPage, readScreen } from './browser.mjs';

exitUnlessDrivable();

const expected = JSON.parse(readFileSync(process.env.EXPECTED_SCREENS, 'utf8'));
const pageFile = process.env.PAGE;
const pageUrl = pathToFileURL(pageFile).href;
const lineRuns = expected.line_programs;
const hashprobe = expected.hashprobe;
const heapsort = lineRuns.find((run) => run.program === 'heapsort');
const faultsUrl = pathToFileURL(process.env.FAULTS_PAGE).href;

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

// `screen` with `typed` echoed from the start of line `line` on, wrapping at the 80th column.
function withEcho(screen, line, typed) {
  const lines = [...screen];
  const characters = [...typed];
  for (let at = line - 1; characters.length > 0; ++at) {
    while (lines.length <= at) lines.push('');
    lines[at] += characters.splice(0, 80 - [...lines[at]].length).join('');
  }
  return lines;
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

// Opens the page on `program`, runs `body` and checks that nothing was fetched and nothing went wrong.
async function withProgram(program, body, url = `${pageUrl}?program=${program}`) {
  const {tab, seen} = await openPage(browser, url);
  try {
    await body(tab);
  } finally {
    await tab.close();
  }
  assert.deepEqual(seen.requests, [], 'requests that left the page');
  assert.deepEqual(seen.errors, [], 'errors in the page');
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
        shown = withEcho(shown, cursor[1], run.typed);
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

test("hashprobe's Alt forms act as its menu keys", async () => {
  const stepFor = (key) => hashprobe.steps.filter((step) => step.key === key);
  // The steps' screens in their order: the table before the probes, the probes, the filled table.
  const [emptyTable, filledTable] = stepFor('2');
  const [probes] = stepFor('1');
  const alt = [
    {chord: 'Alt+KeyM', acts_as: emptyTable},
    {chord: 'Alt+KeyN', acts_as: probes},
    {chord: 'Alt+KeyM', acts_as: filledTable},
  ];
  await withProgram('hashprobe', async (tab) => {
    for (const {chord, acts_as: step} of alt) {
      await press(tab, chord);
      const cursor = [1, step.cursor_line];
      assertScreen(await waitForScreen(tab, step.screen, cursor), step.screen, cursor, `after ${chord}`);
    }
    await press(tab, 'Alt+Comma');
    statusOnce(await waitForStatus(tab), 0);
  });
});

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
      const screen = withEcho(heapsort.screen, heapsort.cursor[1], c.echo);
      const echoLength = [...c.echo].length;
      const cursor = [1 + (echoLength % 80), heapsort.cursor[1] + Math.floor(echoLength / 80)];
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
      const typed = withEcho(c.screen, c.cursor[1], c.typed);
      const typedCursor = [1 + [...c.typed].length, c.cursor[1]];
      assertScreen(await waitForScreen(tab, typed, typedCursor), typed, typedCursor, `${c.program} before Ctrl+C`);
      await press(tab, 'Control+KeyC');
      const ended = await waitForStatus(tab);
      statusOnce(ended, 255);
      const screen = withEcho(c.screen, c.cursor[1], `${c.typed}^C`);
      assertScreen(ended, screen, [1, c.cursor[1] + 1], `${c.program} after Ctrl+C`);
    });
  }
});

test('the page chooses, runs and runs again, with its screen in the page as text', async () => {
  await withProgram('', async (tab) => {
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
  }, pageUrl);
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
    await withProgram(c.program, async (tab) => {
      if (c.key !== undefined) {
        await waitForScreen(tab, c.screen, [1, 2]);
        await tab.keyboard.type(c.key);
      }
      const ended = await waitForStatus(tab);
      if (typeof c.status === 'string') assert.equal(ended.status, c.status, c.program);
      else assert.match(ended.status, c.status, c.program);
      assert.equal(ended.report, c.report, c.program);
      assert.deepEqual(ended.screen.slice(0, c.screen.length), c.screen, c.program);
    }, `${faultsUrl}?program=${c.program}`);
  }
});

test('a name that is no program is said', async () => {
  await withProgram('nosuch', async (tab) => {
    const shown = await readScreen(tab);
    assert.match(shown.status, /no program called nosuch/);
  });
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
    await withProgram('heapsort', async (tab) => {
      assertScreen(await waitForScreen(tab, heapsort.screen, heapsort.cursor), heapsort.screen, heapsort.cursor,
                   'served');
      await press(tab, 'Enter');
      statusOnce(await waitForStatus(tab), 0);
    }, `${origin}/page.html?program=heapsort`);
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
