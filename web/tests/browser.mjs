// browser.mjs: the page in a browser, for the page's tests and its benchmark; the one place that knows
// the browser engines. The engine is WEB_ENGINE's (chromium, firefox or webkit; chromium when unset) or
// launch()'s argument, and every engine is the system's own, never one that an npm package downloads:
//
//   chromium  CHROMIUM (or chromium on PATH), headless, driven by puppeteer-core over the DevTools protocol
//   firefox   FIREFOX (or firefox-esr, firefox on PATH), headless, driven by puppeteer-core over WebDriver BiDi
//   webkit    WEBKIT_WEBDRIVER (or WebKitWebDriver on PATH) starting MINIBROWSER, WebKitGTK's browser, over
//             classic WebDriver (HTTP), on a display of its own from XVFB (or Xvfb on PATH); without Xvfb
//             on the display DISPLAY names
//
// For WebKit a small adapter (webkit.mjs) offers the part of puppeteer's Page that the tests use, so that a
// test is written once, against puppeteer's API, for all three. What an engine cannot do is said by
// engineLacks(), for a test to skip with the reason.
//
// Chromium's flags keep it from the network of its own accord (updates, sync, first-run pings); its
// sandbox is turned off only for root, as which Chromium will not start with it. puppeteer-core gives
// Firefox a profile of its own whose settings do the same.
import { accessSync, constants, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';

import { launchWebKit } from './webkit.mjs';

// puppeteer-core as the lockfile pins it, installed into the build (WEB_PACKAGES).
const packages = process.env.WEB_PACKAGES;
if (!packages) throw new Error('WEB_PACKAGES names no folder of npm packages');
const fromPackages = createRequire(resolve(packages, 'package.json'));
const puppeteer = fromPackages('puppeteer-core');

// A browser's start and a page's load wait at most this long, rather than puppeteer's 30 s: on a busy
// machine with two processors either may take longer, and a start that goes well ends the wait at once.
const startDeadlineMs = 120000;

export const engines = ['chromium', 'firefox', 'webkit'];
export const engine = process.env.WEB_ENGINE || 'chromium';

// What an engine cannot be made to do by its driver, by feature: the reason, or undefined where it can.
const lacking = {
  firefox: {
    // Firefox prints for real all the same: tab.pdf() is WebDriver BiDi's print, to a PDF.
    mediaType: 'puppeteer-core drives Firefox over WebDriver BiDi, which has no emulation of a media type',
    accessibility: "puppeteer-core's accessibility snapshot needs the DevTools protocol, which Firefox lacks",
    // puppeteer-core leaves hasTouch and isMobile out for Firefox without a word: a test must not rely on them.
    touch: 'puppeteer-core over WebDriver BiDi gives Firefox no touch screen and no phone (hasTouch, isMobile)',
    keyCommands: "puppeteer-core gives a key the editing command of a Mac's menu (Paste for Cmd+V) only over " +
                 'the DevTools protocol, and Firefox on Linux pastes on no Cmd key',
  },
  webkit: {
    mediaType: 'classic WebDriver, all that WebKitWebDriver speaks, has no emulation of a media type',
    accessibility: "classic WebDriver gives only an element's computed role and label, no accessibility tree",
    touch: 'WebKitGTK under WebDriver has no emulation of a touch screen or a phone',
    print: "WebKitWebDriver has no command to print a page (WebDriver's Print Page): what it prints is not seen",
    keyCommands: "classic WebDriver gives a key no editing command of a Mac's menu (Paste for Cmd+V), and " +
                 'WebKitGTK pastes on no Cmd key',
    newDocumentScript: "classic WebDriver runs no script before a page's own (evaluateOnNewDocument): nothing a " +
                       'page reads at its start, such as navigator.platform, can be made to differ',
    // A test reads the clipboard by clipboardText() instead, in every engine.
    scripting: "classic WebDriver has no command to turn a page's scripts off",
    clipboardRead: "a script's read of the clipboard waits for the user to choose Paste in WebKit's menu, which " +
                   'WebDriver cannot press: it never ends',
  },
};
export function engineLacks(feature, name = engine) {
  return lacking[name]?.[feature];
}

// What the driver answers when it cannot do `action` (a call of the tab's: an emulation, a setting), or
// '' once it has done it: the reason a test skips with is the driver's own, asked each run.
export async function driverRefusal(action) {
  try {
    await action();
    return '';
  } catch (error) {
    const refusal = /not supported|unsupported|unknown command|lacks|cannot|has no/i;
    if (!refusal.test(`${error.name} ${error.message}`)) throw error;
    return error.message.split('\n')[0];
  }
}

// The first executable file of `names`, each a path or a name looked up on PATH, or undefined.
function findProgram(...names) {
  for (const name of names.filter((each) => each)) {
    const paths = name.includes('/') ? [name] : (process.env.PATH ?? '').split(delimiter).map((dir) => join(dir, name));
    for (const path of paths) {
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {
        // not there: the next one
      }
    }
  }
  return undefined;
}

// WebKitGTK keeps its MiniBrowser beside its libraries, off PATH: in a folder named for the API version,
// under the architecture's library folder or under libexec.
function miniBrowserPlaces() {
  const folders = (parent) => readdirSafe(parent).filter((name) => /^webkit2gtk-4\.\d+$/.test(name))
                                                  .map((name) => join(parent, name));
  const libraries = ['/usr/lib', ...readdirSafe('/usr/lib').filter((name) => name.endsWith('-linux-gnu'))
                                                              .map((name) => join('/usr/lib', name))];
  return [...libraries, '/usr/libexec', '/usr/local/libexec'].flatMap(folders).map((dir) => join(dir, 'MiniBrowser'));
}

function readdirSafe(folder) {
  try {
    return readdirSync(folder);
  } catch {
    return [];
  }
}

// The programs an engine needs, each found or not: {name: path or undefined}.
function programsOf(name) {
  switch (name) {
    case 'chromium':
      return {Chromium: findProgram(process.env.CHROMIUM, 'chromium', 'chromium-browser')};
    case 'firefox':
      return {Firefox: findProgram(process.env.FIREFOX, 'firefox-esr', 'firefox')};
    case 'webkit': {
      const programs = {
        WebKitWebDriver: findProgram(process.env.WEBKIT_WEBDRIVER, 'WebKitWebDriver'),
        MiniBrowser: findProgram(process.env.MINIBROWSER, 'MiniBrowser', ...miniBrowserPlaces()),
      };
      const xvfb = findProgram(process.env.XVFB, 'Xvfb');
      if (xvfb || !process.env.DISPLAY) programs.Xvfb = xvfb;
      return programs;
    }
    default:
      throw new Error(`no browser engine called ${name}: the engines are ${engines.join(', ')}`);
  }
}

// Why `name` cannot be driven on this machine, or '' when it can.
export function whyNotDrivable(name = engine) {
  const missing = Object.entries(programsOf(name)).filter(([, path]) => !path).map(([program]) => program);
  if (missing.length === 0) return '';
  // The packages are named in one place, scripts/needs.sh, which scripts/test installs them from.
  return `${name} cannot be driven here: no ${missing.join(', ')} (scripts/test web installs what the ` +
         "page's tests need: scripts/needs.sh)";
}

// Ends the process for a missing test tool, saying `why`, with status 77: CTest's skip, or a failure
// under CI=true (cmake/missing_tools.cmake).
function exitForMissingTool(why) {
  console.log(`MISSING: ${why}`);
  process.exit(77);
}

// Ends the process unless `name` can be driven.
export function exitUnlessDrivable(name = engine) {
  const why = whyNotDrivable(name);
  if (why !== '') exitForMissingTool(why);
}

export async function launch(name = engine) {
  const why = whyNotDrivable(name);
  if (why !== '') throw new Error(why);
  const programs = programsOf(name);
  if (name === 'chromium') return launchChromium(programs.Chromium);
  if (name === 'firefox') return launchFirefox(programs.Firefox);
  // puppeteer's keyboard layout, as its package's main module exports it, names the keys the tests press.
  return launchWebKit(programs, {deadlineMs: startDeadlineMs, lacks: (feature) => engineLacks(feature, 'webkit'),
                                 keyDefinitions: puppeteer._keyDefinitions});
}

async function launchChromium(executablePath) {
  const profile = mkdtempSync(join(tmpdir(), 'page-test-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath, headless: true, args, timeout: startDeadlineMs});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// Firefox guesses a site's icon at /favicon.ico of its own accord, which a page served with a policy of
// no loads at all reports as refused: it is told not to guess. A viewport with a touch screen or a
// phone's is refused with the reason, where puppeteer-core would leave them out without a word.
async function launchFirefox(executablePath) {
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath, headless: true, timeout: startDeadlineMs,
    extraPrefsFirefox: {'browser.chrome.guess_favicon': false},
  });
  const newPage = browser.newPage.bind(browser);
  browser.newPage = async (...args) => {
    const tab = await newPage(...args);
    const setViewport = tab.setViewport.bind(tab);
    tab.setViewport = async (viewport) => {
      if (viewport?.hasTouch || viewport?.isMobile) throw new Error(engineLacks('touch', 'firefox'));
      return setViewport(viewport);
    };
    return tab;
  };
  return browser;
}

// A tab that notes every request other than for the page itself, every uncaught error and every
// message the page's console calls an error. A data: URL is no request: its bytes are in the page
// (as a font the style inlines), and Firefox and WebKit report their loads as Chromium does not.
const leavesThePage = (requested, pageUrl) => !requested.startsWith('data:') && requested.split('?')[0] !== pageUrl;

export async function openPage(browser, url) {
  const tab = await browser.newPage();
  const seen = {requests: [], errors: []};
  tab.setDefaultTimeout(startDeadlineMs);
  if (browser.engine === 'webkit') {
    await tab.goto(url);
    await tab.startRecording(seen, (requested) => leavesThePage(requested, url.split('?')[0]));
    return {tab, seen};
  }
  const pageUrl = url.split('?')[0];
  tab.on('request', (request) => {
    if (leavesThePage(request.url(), pageUrl)) seen.requests.push(request.url());
  });
  tab.on('pageerror', (error) => seen.errors.push(`uncaught: ${error.message}`));
  tab.on('console', (message) => {
    if (message.type() === 'error') seen.errors.push(`console: ${message.text()}`);
  });
  await tab.goto(url, {waitUntil: 'load', timeout: startDeadlineMs});
  return {tab, seen};
}

// Makes the tab see forced colours (Windows' high contrast), which only the DevTools protocol's
// emulation does: puppeteer's own emulation of media features leaves it out.
export async function emulateForcedColours(tab) {
  if (typeof tab.createCDPSession !== 'function') throw new Error(engineLacks('mediaType'));
  const session = await tab.createCDPSession();
  await session.send('Emulation.setEmulatedMedia', {features: [{name: 'forced-colors', value: 'active'}]});
}

// The system clipboard as a user meets it, the same in every engine: what a paste gives, and a copy.
// Each takes a tab of its own with a text field, and the engine's own Ctrl+V or Ctrl+C there, so the
// page under test is left as it was and no permission to read the clipboard from a script is needed
// (which WebKit would ask the user for).
const clipboardField = 'data:text/html;charset=utf-8,<textarea id="field" rows="5" cols="80"></textarea>';

export async function clipboardText(browser) {
  const tab = await browser.newPage();
  try {
    await tab.goto(clipboardField);
    await tab.focus('#field');
    await tab.keyboard.down('Control');
    await tab.keyboard.press('KeyV');
    await tab.keyboard.up('Control');
    return await tab.evaluate(() => document.getElementById('field').value);
  } finally {
    await tab.close();
  }
}

export async function putOnClipboard(browser, text) {
  const tab = await browser.newPage();
  try {
    await tab.goto(clipboardField);
    await tab.evaluate((value) => {
      const field = document.getElementById('field');
      field.value = value;
      field.focus();
      field.select();
    }, text);
    await tab.keyboard.down('Control');
    await tab.keyboard.press('KeyC');
    await tab.keyboard.up('Control');
  } finally {
    await tab.close();
  }
}

// The terminal's screen in view as lines with their trailing blanks dropped (as tmux shows a pane's, read
// by the page's own rowText), its cursor (column, line from 1), everything in its buffer (the scrollback
// too, to its last line that holds something) and what the page shows after an end.
export async function readScreen(tab) {
  return tab.evaluate(() => {
    const {terminal, rowText: text} = window.algorithmScreens;
    const buffer = terminal.buffer.active;
    const screen = [];
    for (let i = 0; i < 25; ++i) screen.push(text(buffer.viewportY + i));
    const all = [];
    for (let i = 0; i < buffer.length; ++i) all.push(text(i));
    while (all.length > 0 && all[all.length - 1] === '') all.pop();
    return {
      screen,
      cursor: [buffer.cursorX + 1, buffer.cursorY + 1],
      all,
      status: document.getElementById('status').textContent,
      report: document.getElementById('report').textContent,
    };
  });
}
