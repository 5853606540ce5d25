// The page fetches nothing: served from a web server it asks for nothing but itself, and its policy
// refuses any load.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage } from './browser.mjs';
import { assertScreen, browser, countingServer, heapsort, pageUrl, press, statusOnce, waitForScreen, waitForStatus,
  withPage } from './page_support.mjs';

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
