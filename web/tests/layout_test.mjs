// The screen in any window: all 80 columns in view from a phone to a 4K monitor.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { heapsort, measureScreen, nextFrames, waitForScreen, withEcho, withProgram } from './page_support.mjs';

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

// A page that a translation made right to left (dir="rtl" on the document): the screen stays left to
// right and in view, and nothing scrolls sideways.
test('in a right-to-left page the screen stays left to right, in view, and nothing scrolls sideways', async () => {
  await withProgram('heapsort', async (tab) => {
    await tab.setViewport({width: 1024, height: 768});
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    await tab.evaluate(() => {
      document.documentElement.dir = 'rtl';
    });
    await nextFrames(tab);
    const shown = await measureScreen(tab);
    const sideways = await tab.evaluate(() => {
      const section = document.getElementById('terminal').closest('section');
      return {section: section.scrollWidth - section.clientWidth,
              direction: getComputedStyle(document.querySelector('.xterm-rows')).direction};
    });
    assert.deepEqual(sideways, {section: 0, direction: 'ltr'}, "the screen's section");
    assert.ok(shown.pageWidth <= shown.width, `the page scrolls sideways: ${shown.pageWidth} wide in ${shown.width}`);
    assert.ok(shown.left >= 0 && shown.right <= shown.width, `the rows' text, ${shown.left} to ${shown.right}`);
  });
});

// The reader's zoom makes the screen's text larger with it: a window of 1280 CSS pixels at 100% is
// one of 640 at 200%, where the text is at least 0.95 of its size at 100% (1.9 times as large on the
// glass), and the 80 columns still fit there and at 320 (400% zoom), with no sideways scroll.
test("the screen's text grows with the reader's zoom, its 80 columns still in view", async () => {
  const sizes = {};
  for (const width of [1280, 640, 320]) {
    await withProgram('heapsort', async (tab) => {
      await tab.setViewport({width, height: Math.round(width * 0.8)});
      await waitForScreen(tab, heapsort.screen, heapsort.cursor);
      await nextFrames(tab);
      const shown = await measureScreen(tab);
      sizes[width] = shown.fontSize;
      assert.ok(shown.pageWidth <= shown.width, `the page scrolls sideways at ${width}: ${shown.pageWidth} wide`);
      assert.ok(shown.screen.right <= shown.width && shown.screen.left >= 0,
                `the screen, ${shown.screen.left} to ${shown.screen.right}, at ${width}`);
    });
  }
  assert.ok(sizes[640] >= 0.95 * sizes[1280], `the text at 640 CSS px, ${sizes[640]} px, at 1280 ${sizes[1280]} px`);
});
