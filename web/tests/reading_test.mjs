// The page for reading: its rows mirrored for screen readers and in the accessibility tree, its text's
// contrast on screen and in the print medium, and the page as printed to a PDF.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { driverRefusal, emulateForcedColours, engine, engineLacks } from './browser.mjs';
import { printedRuns } from './pdf_text.mjs';
import { deadlineMs, expected, heapsort, measureScreen, nextFrames, padded, pageUrl, press, programOrder, statusOnce,
  waitForRows, waitForScreen, waitForStatus, withEcho, withPage, withProgram } from './page_support.mjs';

// What the tests ask of the browser beyond driving a page, one engine's way each.

// The tab's accessibility tree as the browser gives it to a screen reader, flattened: {role, name,
// pressed, text} for every node, its text that of the text nodes under it.
async function accessibleNodes(tab) {
  const nodes = [];
  const visit = (node) => {
    const found = {role: node.role, name: node.name ?? '', pressed: node.pressed};
    nodes.push(found);
    const texts = (node.children ?? []).map(visit);
    found.text = node.role === 'StaticText' ? found.name : texts.join('');
    return found.text;
  };
  visit(await tab.accessibility.snapshot({interestingOnly: false}));
  return nodes;
}

// What a screen reader is given, as the page's elements say it in every engine: the screen's rows in a
// list that is neither hidden from the accessibility tree nor out of the layout (only out of sight), kept
// as the screen changes; the program buttons' names and pressed state; the end in a live region.
test("the page mirrors the screen's rows for screen readers, and says the buttons' state and the end", async () => {
  await withProgram('heapsort', async (tab) => {
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    const mirror = async (lines) => {
      const want = JSON.stringify(padded(lines));
      await tab.waitForFunction((wanted) => JSON.stringify(Array.from(document.querySelectorAll('#screen-rows > li'),
                                                                      (item) => item.textContent.replace(/ +$/, '')))
                                            === wanted, {timeout: deadlineMs}, want).catch(() => {});
      return tab.$$eval('#screen-rows > li', (items) => items.map((item) => item.textContent.replace(/ +$/, '')));
    };
    const list = await tab.$eval('#screen-rows', (element) => {
      const hidden = [];
      for (let at = element; at !== null; at = at.parentElement) {
        const style = getComputedStyle(at);
        if (at.getAttribute('aria-hidden') === 'true' || at.hidden || style.display === 'none' ||
            style.visibility === 'hidden') {
          hidden.push(at.id || at.tagName);
        }
      }
      return {role: element.getAttribute('role') ?? {UL: 'list', OL: 'list'}[element.tagName],
              itemRoles: [...new Set(Array.from(element.children, (item) => item.getAttribute('role') ??
                                                                            {LI: 'listitem'}[item.tagName]))],
              name: element.getAttribute('aria-label'), live: element.getAttribute('aria-live'), hidden};
    });
    assert.deepEqual(list, {role: 'list', itemRoles: ['listitem'], name: "The screen's rows", live: 'polite',
                            hidden: []}, "the list of the screen's rows");
    assert.deepEqual(await mirror(heapsort.screen), padded(heapsort.screen), "the screen's rows in the list");
    await tab.keyboard.type('ab');
    const typed = withEcho(heapsort.screen, heapsort.cursor[1], 'ab').screen;
    assert.deepEqual(await mirror(typed), padded(typed), 'the list after typing');
    const buttons = await tab.$$eval('#programs button', (elements) => elements.map((button) => [
      button.textContent.trim(), button.getAttribute('aria-pressed')]));
    assert.deepEqual(buttons, programOrder.map((name) => [name, String(name === 'heapsort')]), 'the program buttons');
    await press(tab, 'Enter');
    statusOnce(await waitForStatus(tab), 0);
    const status = await tab.$eval('#status', (line) => [line.getAttribute('role'), line.textContent]);
    assert.deepEqual(status, ['status', 'exit status 0'], 'the end is said in a live region');
  });
});

test("the accessibility tree holds the screen's rows, the buttons' names and pressed state, and the end", {
  skip: engineLacks('accessibility'),
}, async () => {
  await withProgram('heapsort', async (tab) => {
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    await waitForRows(tab, padded(heapsort.screen));
    await nextFrames(tab);
    const nodes = await accessibleNodes(tab);
    const items = nodes.filter((node) => node.role === 'listitem').map((node) => node.text);
    for (const row of heapsort.screen.filter((line) => line.trim() !== '')) {
      assert.ok(items.some((item) => item.replace(/\s+/g, ' ').trim() === row.replace(/\s+/g, ' ').trim()),
                `no row "${row}" among ${JSON.stringify(items)}`);
    }
    assert.ok(nodes.some((node) => node.role === 'heading' && node.name === "The program's screen"),
              "the screen's heading in the tree");
    assert.ok(nodes.some((node) => node.role === 'region' && node.name === "The program's screen"),
              "the screen's landmark in the tree");
    const buttons = nodes.filter((node) => node.role === 'button' && programOrder.includes(node.name));
    assert.deepEqual(buttons.map((button) => [button.name, button.pressed]),
                     programOrder.map((name) => [name, name === 'heapsort']));
    await press(tab, 'Enter');
    statusOnce(await waitForStatus(tab), 0);
    const status = await tab.$eval('#status', (line) => [line.getAttribute('role'), line.textContent]);
    assert.deepEqual(status, ['status', 'exit status 0'], 'the end is said in a live region');
    assert.ok((await accessibleNodes(tab)).some((node) => node.role === 'status' && node.text === 'exit status 0'),
              'the end in the tree');
  });
});

// The contrast of two colours as WCAG 2.1 reckons it, from 1 to 21.
function contrast(first, second) {
  const luminance = ([r, g, b]) => {
    const linear = (value) => {
      const c = value / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// The colour of the text of each element that `selector` finds and the colour behind it: the first
// background that is not transparent among it and its ancestors (white, the paper, when none has one).
// On paper the backgrounds are dropped, as browsers print them, but for an image they keep.
async function colours(tab, selector, printed) {
  return tab.$$eval(selector, (elements, printed) => {
    const rgb = (text) => text.match(/[\d.]+/g).map(Number);
    const opaque = (text) => {
      const parts = rgb(text);
      return parts.length < 4 || parts[3] > 0;
    };
    return elements.filter((element) => element.textContent.trim() !== '').map((element) => {
      let behind = [255, 255, 255];
      if (!printed) {
        for (let at = element; at !== null; at = at.parentElement) {
          const background = getComputedStyle(at).backgroundColor;
          if (opaque(background)) {
            behind = rgb(background).slice(0, 3);
            break;
          }
        }
      }
      return {text: element.textContent.trim().slice(0, 20), colour: rgb(getComputedStyle(element).color).slice(0, 3),
              behind};
    });
  }, printed);
}

// On screen, the medium every engine shows a page in; printed, by the emulation of the print medium.
const media = [
  {name: 'screen', least: 4.5, printed: false},
  {name: 'print', least: 7, printed: true, skip: engineLacks('mediaType')},
];
for (const medium of media) {
  test(`the page and the screen are readable in the ${medium.name} medium` +
       `${medium.printed ? ', black rows on white on paper' : ''}`, {skip: medium.skip}, async () => {
    await withProgram('heapsort', async (tab) => {
      await waitForScreen(tab, heapsort.screen, heapsort.cursor);
      if (medium.printed) await tab.emulateMediaType(medium.name);
      await nextFrames(tab);
      const rowSpans = await colours(tab, '.xterm-rows > div, .xterm-rows span', medium.printed);
      assert.ok(rowSpans.length >= heapsort.screen.filter((line) => line.trim() !== '').length, 'the rows are there');
      const texts = await colours(tab, 'h1, aside p, dd, #programs li, button, .screen-note, #status, #report',
                                  medium.printed);
      assert.ok(texts.some((text) => text.text === 'heapsort'), "the chosen program's button");
      for (const text of [...rowSpans, ...texts]) {
        const ratio = contrast(text.colour, text.behind);
        assert.ok(ratio >= (rowSpans.includes(text) ? medium.least : 4.5),
                  `${medium.name}: "${text.text}" in ${text.colour} on ${text.behind}, ${ratio.toFixed(2)}:1`);
      }
      if (medium.printed) {
        for (const row of rowSpans) assert.deepEqual(row.colour, [0, 0, 0], `printed row "${row.text}"`);
        const shown = await measureScreen(tab);
        // A page of A4 or Letter, less its margins, holds 7 inches.
        assert.ok(shown.screen.width <= 7 * 96, `the printed screen is ${shown.screen.width} px wide`);
        assert.ok(shown.right <= shown.screen.right + 1, 'the printed rows within the screen');
        const aside = await tab.$eval('aside', (element) => getComputedStyle(element).display);
        assert.notEqual(aside, 'none', "the page's text is printed");
      }
    });
  });
}

// The page as the engine prints it, to a PDF: every text on the paper (backgrounds dropped, as browsers
// print) at least 7:1 on white, the screen's rows there in the terminal's font, the page's text and
// every program's name there too. An engine darkens text too light for the paper of its own accord
// (Firefox to black, Chromium light greys only), so the print medium's own colours are the test above.
test('printed, the rows are black on white and the text of the page is on the paper', {skip: engineLacks('print')},
     async () => {
  await withProgram('heapsort', async (tab) => {
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    await waitForRows(tab, padded(heapsort.screen));
    const intro = await tab.$eval('aside p', (paragraph) => paragraph.textContent);
    const runs = printedRuns(Buffer.from(await tab.pdf()));
    const bare = (text) => text.replace(/\s+/g, '');
    for (const run of runs.filter((each) => each.text.trim() !== '')) {
      const ratio = contrast(run.colour, [255, 255, 255]);
      assert.ok(ratio >= 7, `printed "${run.text.slice(0, 20)}" in ${run.colour}, ${ratio.toFixed(2)}:1`);
    }
    const monospaced = bare(runs.filter((run) => /mono/i.test(run.font)).map((run) => run.text).join(''));
    for (const row of heapsort.screen.filter((line) => line.trim() !== '')) {
      assert.ok(monospaced.includes(bare(row)), `the printed rows lack "${row}"`);
    }
    const printed = bare(runs.map((run) => run.text).join(''));
    assert.ok(printed.includes(bare(intro)), "the page's text on the paper");
    for (const name of programOrder) assert.ok(printed.includes(name), `${name}'s button on the paper`);
  });
});

// What a screen reader and a browser's translation are told of the parts of the page: the screen and
// its mirrored rows are Russian and never translated, the page's own words keep the page's language;
// the title names the program running, and the screen has a heading of its own.
test("the screen is Russian and left untranslated, the title names the program, the screen has a heading", async () => {
  await withPage(pageUrl, async (tab) => {
    const parts = async () => tab.evaluate(() => {
      const of = (element) => ({lang: element.closest('[lang]').lang, translate: element.translate});
      return {
        page: of(document.querySelector('h1')),
        rows: of(document.querySelector('.xterm-rows')),
        mirror: of(document.querySelector('#screen-rows > li')),
        title: document.title,
        heading: (() => {
          const section = document.getElementById('terminal').closest('section');
          const heading = document.getElementById(section.getAttribute('aria-labelledby'));
          return heading && /^H[1-6]$/.test(heading.tagName) && heading.textContent;
        })(),
      };
    });
    const ru = {lang: 'ru', translate: false};
    assert.deepEqual(await parts(), {page: {lang: 'en', translate: true}, rows: ru, mirror: ru,
                                     title: 'Algorithm screens', heading: "The program's screen"}, 'before a choice');
    await tab.click('button[data-program="heapsort"]');
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    assert.equal((await parts()).title, 'heapsort · Algorithm screens', 'while heapsort runs');
    await tab.click('button[data-program="listmerge"]');
    assert.equal((await parts()).title, 'listmerge · Algorithm screens', 'once listmerge is chosen');
  });
});

// Windows' high contrast (forced colours) makes every background the system's own: the cursor's
// cell must still differ from a blank one. Only the DevTools protocol can make a page see forced
// colours; what another engine's driver answers is the reason it is skipped there.
test('in forced colours the cursor is drawn', async (t) => {
  await withProgram('heapsort', async (tab) => {
    await waitForScreen(tab, heapsort.screen, heapsort.cursor);
    // A driver may take the emulation and leave the page as it was: the page is asked as well.
    let refused = await driverRefusal(() => emulateForcedColours(tab));
    if (refused === '' && !(await tab.evaluate(() => matchMedia('(forced-colors: active)').matches))) {
      refused = "the driver took the emulation of forced colours, but the page's (forced-colors: active) is unmatched";
    }
    if (refused !== '') {
      assert.notEqual(engine, 'chromium', `Chromium's driver cannot show forced colours: ${refused}`);
      t.skip(refused);
      return;
    }
    await nextFrames(tab);
    const cells = await tab.evaluate(() => {
      const colour = (element) => getComputedStyle(element).backgroundColor;
      const cursor = document.querySelector('.xterm-rows .xterm-cursor');
      const blank = document.querySelector('#terminal .xterm-screen');
      return {cursor: cursor && colour(cursor), outline: cursor && getComputedStyle(cursor).outlineColor,
              blank: getComputedStyle(blank).backgroundColor, around: colour(document.body)};
    });
    const rgb = (text) => text.match(/[\d.]+/g).slice(0, 3).map(Number);
    assert.ok(cells.cursor !== null, 'a cursor cell');
    assert.ok(contrast(rgb(cells.cursor), rgb(cells.around)) >= 3,
              `the cursor's cell ${cells.cursor} against the screen's ${cells.around}`);
  });
});

// A page with scripts off: it says that it needs them and what the programs are, and shows nothing that
// cannot act. Only a driver that can turn scripts off shows it; another's answer is the skip's reason.
test('without scripts the page says it needs them, lists the programs and shows no dead control', async (t) => {
  await withPage(pageUrl, async (tab) => {
    const refused = await driverRefusal(() => tab.setJavaScriptEnabled(false));
    if (refused !== '') {
      assert.notEqual(engine, 'chromium', `Chromium's driver refused to turn scripts off: ${refused}`);
      t.skip(refused);
      return;
    }
    await tab.goto(pageUrl);
    const shown = await tab.evaluate(() => ({
      text: document.body.innerText,
      controls: Array.from(document.querySelectorAll('button, a[href], #terminal'))
        .filter((element) => element.getClientRects().length > 0).map((element) => element.id || element.textContent),
    }));
    assert.match(shown.text, /runs the programs with JavaScript, which is off here/, 'the page says so');
    for (const program of expected.programs) {
      const line = await tab.$eval(`button[data-program="${program.name}"]`,
                                   (button) => button.parentElement.textContent.slice(button.textContent.length).trim());
      assert.ok(line !== '' && shown.text.includes(line), `what ${program.name} shows, in view`);
    }
    assert.deepEqual(shown.controls, [], 'controls in view');
    await tab.setJavaScriptEnabled(true);
  });
});
