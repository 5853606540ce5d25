// The page by keyboard alone and by touch: Tab and Shift+Tab reach every button and leave a running
// program; on a touch screen a tap takes the keys, and the keys a phone lacks have buttons.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { engineLacks, readScreen } from './browser.mjs';
import { assertScreen, focusWalk, focused, hashprobe, heapsort, pageUrl, press, programOrder, statusOnce,
  waitForScreen, waitForStatus, withEcho, withPage, withProgram } from './page_support.mjs';

// A finger's tap on the element.
async function tap(tab, selector) {
  await tab.tap(selector);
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
