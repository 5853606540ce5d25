// page.mjs: how soon the page shows its first screen, in headless Chromium. Opens PAGE?program=NAME
// LOADS times, each in a new tab, and prints the medians in milliseconds as one JSON line: from the
// start of the navigation to the end of the load event, to the first screen drawn with the program's
// output, and from the load's end to that screen.
//
//   PAGE=page.html WEB_PACKAGES=dir CHROMIUM=path node bench/page.mjs NAME LOADS
import { pathToFileURL } from 'node:url';

import { launch } from '../web/tests/browser.mjs';

const [program, loads] = [process.argv[2], Number(process.argv[3])];
const url = `${pathToFileURL(process.env.PAGE).href}?program=${program}`;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const browser = await launch();
const found = {load: [], firstScreen: [], afterLoad: []};
try {
  for (let i = 0; i < loads; ++i) {
    const tab = await browser.newPage();
    await tab.goto(url, {waitUntil: 'load'});
    await tab.waitForFunction(() => window.algorithmScreens.firstScreenAt !== null, {timeout: 10000});
    const times = await tab.evaluate(() => ({
      load: performance.getEntriesByType('navigation')[0].loadEventEnd,
      firstScreen: window.algorithmScreens.firstScreenAt,
    }));
    await tab.close();
    found.load.push(times.load);
    found.firstScreen.push(times.firstScreen);
    found.afterLoad.push(times.firstScreen - times.load);
  }
} finally {
  await browser.close();
}
console.log(JSON.stringify({
  load: median(found.load),
  first_screen: median(found.firstScreen),
  after_load: median(found.afterLoad),
}));
