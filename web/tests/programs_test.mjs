// Every program in the page shows the screens, cursor and exit status it shows in an 80x25 terminal,
// with the keys of the end-to-end tests; hashprobe's Alt forms, line editing, Ctrl+C and the keys a page
// has no use for; the choice of a program, its run again, and the failures of the faults' page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { engine, engineLacks, readScreen } from './browser.mjs';
import { assertScreen, emulateMac, expected, faultsUrl, hashprobe, heapsort, lineRuns, padded, pageUrl, press,
  sendBytes, sendStep, settle, statusOnce, waitForRows, waitForScreen, waitForStatus, withEcho, withPage,
  withProgram } from './page_support.mjs';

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
    // The line as seen: what lies on top at its middle is the line itself.
    const hint = () => tab.$eval('#screen-hint', (line) => {
      const box = line.getBoundingClientRect();
      const onTop = box.width > 0 && document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return onTop === line ? line.textContent : '';
    });
    assert.equal(await hint(), 'Choose a program to start it here.', 'the line on the screen before a choice');
    await tab.click('button[data-program="heapsort"]');
    assert.equal(await hint(), '', 'the line once a program is chosen');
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
