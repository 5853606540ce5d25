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
