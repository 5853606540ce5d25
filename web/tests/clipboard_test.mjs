// Copy and paste as in a terminal app: Ctrl+C copies a selection, Ctrl+V pastes as typing, Copy screen
// copies the rows, and on a Mac Cmd+C and Cmd+V.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { clipboardText, engineLacks, putOnClipboard, readScreen } from './browser.mjs';
import { assertScreen, browser, countingServer, deadlineMs, emulateMac, heapsort, press, settle, statusOnce,
  waitForScreen, waitForStatus, withEcho, withPage } from './page_support.mjs';

// Cmd with a key, and the editing command a Mac's menu gives for it ('paste'): a Mac's browser pastes
// on the menu's command, not on the key itself.
async function pressCommand(tab, code, command) {
  await tab.keyboard.down('Meta');
  await tab.keyboard.press(code, {commands: command === undefined ? [] : [command]});
  await tab.keyboard.up('Meta');
}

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
