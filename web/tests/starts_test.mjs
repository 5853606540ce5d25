// Starts: a program started on the heels of another, or again on the page, shows its screen and gets
// every key typed from its start on, whichever way it was started.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { assertScreen, expected, hashprobe, lineRuns, padded, pageUrl, press, sendBytes, waitForRows, waitForScreen,
  waitForStatus, withEcho, withPage } from './page_support.mjs';

// Each program's screen and cursor while it waits for its first key.
const waiting = Object.fromEntries([
  ['hashprobe', {screen: hashprobe.menu.screen, cursor: [1, hashprobe.menu.cursor_line]}],
  ...lineRuns.map((run) => [run.program, {screen: run.screen, cursor: run.cursor}]),
]);
const finishingKeys = (program) => expected.programs.find((each) => each.name === program).finishing_keys;

// Clicks the button of `first` and, `frames` animation frames later, that of `second`, in the page itself:
// the time between the two is the page's own, which a driver's round trips could not hold to a frame.
async function chooseInTurn(tab, first, second, frames) {
  await tab.evaluate(async (names, count) => {
    const click = (name) => document.querySelector(`button[data-program="${name}"]`).click();
    click(names[0]);
    for (let i = 0; i < count; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
    click(names[1]);
  }, [first, second], frames);
}

// The rows as drawn and where the view is: a view whose offset is no number draws nothing.
async function assertDrawn(tab, program, when) {
  const {screen, cursor} = waiting[program];
  await waitForScreen(tab, screen, cursor);
  assert.deepEqual(await waitForRows(tab, padded(screen)), padded(screen), `${program}'s rows as drawn ${when}`);
  const viewport = await tab.evaluate(() => window.algorithmScreens.terminal.buffer.active.viewportY);
  assert.ok(Number.isInteger(viewport), `the view's line ${viewport} ${when}`);
}

test("a program started on the heels of another shows its screen, once and in a long run of starts", async () => {
  const order = expected.programs.map((program) => program.name);
  await withPage(`${pageUrl}?program=shellsort`, async (tab) => {
    // The run that showed a blank screen every time: shellsort ended, shakersort, selectsort two frames on.
    await assertDrawn(tab, 'shellsort', 'at the start');
    await sendBytes(tab, finishingKeys('shellsort'));
    await waitForStatus(tab);
    await chooseInTurn(tab, 'shakersort', 'selectsort', 2);
    await assertDrawn(tab, 'selectsort', 'two frames after shakersort, after shellsort ended');
    // Every program in turn, three times over, each ended and followed by two starts a few frames apart.
    let last = 'selectsort';
    for (let round = 0; round < 3; ++round) {
      for (let i = 0; i < order.length; ++i) {
        const [first, second] = [order[i], order[(i + 1) % order.length]];
        const frames = (round + i) % 4;
        await sendBytes(tab, finishingKeys(last));
        await waitForStatus(tab);
        await chooseInTurn(tab, first, second, frames);
        await assertDrawn(tab, second, `${frames} frames after ${first}, after ${last} ended (round ${round + 1})`);
        last = second;
      }
    }
  });
});

// Keys typed at once after a start, by each way of starting: the program gets all of them, in order.
test('keys typed at once after a start all reach the program, however it was started', async () => {
  const {screen, cursor} = waiting.heapsort;
  const typed = 'эхо Ж7';
  // Enter held until the run it ends has ended, as a finger may: its release comes after the focus has
  // gone to Run again, so the terminal never sees it.
  const endHoldingEnter = async (tab) => {
    await tab.keyboard.down('Enter');
    await waitForStatus(tab);
    await tab.keyboard.up('Enter');
  };
  const starts = [
    {name: 'its button by Enter, after its own run ended',
     start: async (tab) => {
       await endHoldingEnter(tab);
       await tab.focus('button[data-program="heapsort"]');
       await press(tab, 'Enter');
     }},
    {name: 'its button by a click, after its own run ended',
     start: async (tab) => {
       await endHoldingEnter(tab);
       await tab.click('button[data-program="heapsort"]');
     }},
    {name: 'Run again by Enter',
     start: async (tab) => {
       await endHoldingEnter(tab);
       await press(tab, 'Enter');
     }},
    {name: 'the address, reloaded',
     start: async (tab) => {
       await endHoldingEnter(tab);
       await tab.goto(`${pageUrl}?program=heapsort`);
     }},
  ];
  for (const c of starts) {
    await withPage(`${pageUrl}?program=heapsort`, async (tab) => {
      await waitForScreen(tab, screen, cursor);
      await c.start(tab);
      await tab.keyboard.type(typed);
      const echoed = withEcho(screen, cursor[1], typed);
      assertScreen(await waitForScreen(tab, echoed.screen, echoed.cursor), echoed.screen, echoed.cursor, c.name);
    });
  }
});
