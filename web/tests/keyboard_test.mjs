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
    assert.deepEqual(await focusWalk(tab, 'Tab', programOrder.length + 4),
                     ['skip-to-screen', ...programOrder, 'copy-screen', 'terminal', 'after-page'],
                     'Tab from the start of the page');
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

// A phone's keyboard or an input method: a keydown whose keyCode is 229 and the text in an input event
// of its own, in the same task, a later one, after the key's release, or in a composition. The events are
// made in the page, as no driver makes such a key; each case types its character once, then Enter ends
// the line.
test('text that comes after a keydown of keyCode 229 is typed once, whenever it comes', async () => {
  const cases = [
    {name: 'in the same task as the keydown', when: 'same task', text: 'ж'},
    {name: 'in a later task than the keydown', when: 'later task', text: 'ю'},
    {name: 'after the key is released', when: 'after release', text: 'я'},
    // An input method's composition, whose text xterm.js takes at its end: the page adds none.
    {name: "in an input method's composition", when: 'composition', text: 'й'},
  ];
  await withProgram('heapsort', async (tab) => {
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    let echo = '';
    for (const c of cases) {
      await tab.evaluate(async (text, when) => {
        const area = window.algorithmScreens.terminal.textarea;
        const key = (type) => {
          const event = new KeyboardEvent(type, {key: 'Unidentified', bubbles: true, cancelable: true, composed: true});
          Object.defineProperty(event, 'keyCode', {get: () => 229});
          area.dispatchEvent(event);
        };
        const input = () => {
          area.value += text;
          area.dispatchEvent(new InputEvent('input', {data: text, inputType: 'insertText', bubbles: true,
                                                      composed: true}));
        };
        const laterTask = () => new Promise((resolve) => setTimeout(resolve, 30));
        const composition = (type) => area.dispatchEvent(new CompositionEvent(type, {data: text, bubbles: true}));
        key('keydown');
        if (when === 'composition') {
          composition('compositionstart');
          area.value += text;
          area.dispatchEvent(new InputEvent('input', {data: text, inputType: 'insertCompositionText', isComposing: true,
                                                      bubbles: true, composed: true}));
          composition('compositionend');
        }
        if (when === 'same task') input();
        await laterTask();
        if (when === 'later task') input();
        key('keyup');
        if (when === 'after release') input();
        await laterTask();
      }, c.text, c.when);
      echo += c.text;
      const {screen, cursor} = withEcho(heapsort.screen, heapsort.cursor[1], echo);
      assertScreen(await waitForScreen(tab, screen, cursor), screen, cursor, c.name);
    }
    await press(tab, 'Enter');
    statusOnce(await waitForStatus(tab), 0);
  });
});

// The link that comes first takes the keys to the screen: to the program there, or to the idle
// terminal, from which Tab goes on as before.
test('the first stop of Tab is a link that takes the keys to the screen', async () => {
  const {screen, cursor} = {screen: heapsort.screen, cursor: heapsort.cursor};
  await withPage(pageUrl, async (tab) => {
    await press(tab, 'Tab');
    assert.equal(await focused(tab), 'skip-to-screen');
    const link = await tab.$eval('#skip-to-screen', (element) => {
      const box = element.getBoundingClientRect();
      return {text: element.textContent, inView: box.top >= 0 && box.bottom <= innerHeight && box.width > 0,
              box: JSON.stringify(box), innerHeight};
    });
    assert.deepEqual({text: link.text, inView: link.inView}, {text: 'Skip to the screen', inView: true},
                     `the link, once it has the focus: ${link.box} in ${link.innerHeight}`);
    await press(tab, 'Enter');
    assert.equal(await focused(tab), 'terminal', 'the link followed by Enter');
    await tab.focus('button[data-program="heapsort"]');
    await press(tab, 'Enter');
    await waitForScreen(tab, screen, cursor);
    await focusWalk(tab, 'Shift+Tab', programOrder.length + 2);
    assert.equal(await focused(tab), 'skip-to-screen');
    await press(tab, 'Enter');
    await tab.keyboard.type('ab');
    const typed = withEcho(screen, cursor[1], 'ab');
    assertScreen(await waitForScreen(tab, typed.screen, typed.cursor), typed.screen, typed.cursor,
                 'typed after the link took the keys to the running program');
  });
});
