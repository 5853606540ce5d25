// The address: ?program= and #program= start a program, a choice is kept there, a wrong name is quoted.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { readScreen } from './browser.mjs';
import { assertScreen, heapsort, lineRuns, padded, pageUrl, press, programOrder, waitForScreen, waitForStatus,
  withPage, withProgram } from './page_support.mjs';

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
