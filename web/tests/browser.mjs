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
// For WebKit a small adapter below offers the part of puppeteer's Page that the tests use, so that a test
// is written once, against puppeteer's API, for all three. What an engine cannot do is said by
// engineLacks(), for a test to skip with the reason.
//
// Chromium's flags keep it from the network of its own accord (updates, sync, first-run pings); its
// sandbox is turned off only for root, as which Chromium will not start with it. puppeteer-core gives
// Firefox a profile of its own whose settings do the same.
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';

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
    clipboardRead: "a script's read of the clipboard waits for the user to choose Paste in WebKit's menu, which " +
                   'WebDriver cannot press: it never ends',
  },
};
export function engineLacks(feature, name = engine) {
  return lacking[name]?.[feature];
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

// Ends the process unless `name` can be driven, saying why, with status 77: CTest's skip, or a failure
// under CI=true (cmake/missing_tools.cmake).
export function exitUnlessDrivable(name = engine) {
  const why = whyNotDrivable(name);
  if (why === '') return;
  console.log(`MISSING: ${why}`);
  process.exit(77);
}

export async function launch(name = engine) {
  const why = whyNotDrivable(name);
  if (why !== '') throw new Error(why);
  const programs = programsOf(name);
  if (name === 'chromium') return launchChromium(programs.Chromium);
  if (name === 'firefox') return launchFirefox(programs.Firefox);
  return launchWebKit(programs);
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

// ---- WebKit: WebKitWebDriver and MiniBrowser over classic WebDriver ----

// A program started for the browser, ended with it, and with this process however it ends: at its exit,
// or at a signal that ends it (as CTest's at a timeout), which is then raised again.
const running = new Set();
let watching = false;
function endWithThisProcess(child) {
  running.add(child);
  if (watching) return;
  watching = true;
  const endAll = () => {
    for (const each of running) each.kill();
  };
  process.once('exit', endAll);
  for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
    process.once(signal, () => {
      endAll();
      process.kill(process.pid, signal);
    });
  }
}

function start(program, args, options = {}) {
  const child = spawn(program, args, {stdio: ['ignore', 'ignore', 'pipe', ...(options.extra ?? [])], ...options});
  endWithThisProcess(child);
  let errors = '';
  child.stderr.on('data', (chunk) => {
    errors = (errors + chunk).slice(-4000);
  });
  const ended = new Promise((resolve) => child.once('exit', resolve)).then(() => running.delete(child));
  return {child, ended, errors: () => errors};
}

async function stop(started) {
  if (started.child.exitCode === null && started.child.signalCode === null) started.child.kill();
  await started.ended;
}

// A display of Xvfb's own: it picks a free number and writes it on descriptor 3. The screen is large
// enough for a window of any size the tests ask for.
async function startXvfb(xvfb) {
  const started = start(xvfb, ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '3840x2400x24'],
                        {extra: ['pipe']});
  const number = await new Promise((resolve, reject) => {
    let text = '';
    started.child.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    started.ended.then(() => reject(new Error(`Xvfb ended at its start: ${started.errors()}`)));
  });
  return {started, display: `:${number}`};
}

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const {port} = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

// One command of the WebDriver session; its value, or an Error with WebDriver's error and message.
async function command(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: {'Content-Type': 'application/json; charset=utf-8'},
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (answer.value?.error) throw new Error(`WebKitWebDriver: ${answer.value.error}: ${answer.value.message}`);
  return answer.value;
}

// MiniBrowser's own window, styled by GTK: its toolbar shrunk to nothing, so that the window can be as
// narrow as a phone (at its usual size the toolbar keeps it at least about 450 px wide). The page's
// content is WebKit's to draw, GTK's style does not reach it.
const miniBrowserStyle = '* { min-width: 0; min-height: 0; margin: 0; padding: 0; font-size: 1px; ' +
                         '-gtk-icon-transform: scale(0.1); }\n';

async function launchWebKit(programs) {
  let xvfb;
  // A profile of its own, as for the other engines: the user's settings, data and caches are not read.
  const profile = mkdtempSync(join(tmpdir(), 'page-test-'));
  mkdirSync(join(profile, 'config', 'gtk-3.0'), {recursive: true});
  writeFileSync(join(profile, 'config', 'gtk-3.0', 'gtk.css'), miniBrowserStyle);
  const environment = {...process.env, XDG_CONFIG_HOME: join(profile, 'config'), XDG_DATA_HOME: join(profile, 'data'),
                       XDG_CACHE_HOME: join(profile, 'cache'), MESA_SHADER_CACHE_DISABLE: 'true'};
  let driver;
  const closeAll = async () => {
    if (driver) await stop(driver);
    if (xvfb) await stop(xvfb.started);
    // WebKit's own processes end a moment after the browser and may still be writing their caches.
    rmSync(profile, {recursive: true, force: true, maxRetries: 10});
  };
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  let session;
  try {
    if (programs.Xvfb) {
      xvfb = await startXvfb(programs.Xvfb);
      environment.DISPLAY = xvfb.display;
      delete environment.WAYLAND_DISPLAY;
    }
    driver = start(programs.WebKitWebDriver, [`--port=${port}`], {env: environment});
    // The driver listens a moment after its start: until then a connection is refused.
    const until = Date.now() + startDeadlineMs;
    for (;;) {
      try {
        await command(base, 'GET', '/status');
        break;
      } catch (error) {
        if (Date.now() > until || driver.child.exitCode !== null) {
          throw new Error(`WebKitWebDriver did not start: ${error.message} ${driver.errors()}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
    session = await command(base, 'POST', '/session', {
      capabilities: {alwaysMatch: {'webkitgtk:browserOptions': {binary: programs.MiniBrowser, args: ['--automation']}}},
    });
  } catch (error) {
    await closeAll();
    throw error;
  }
  const sessionBase = `/session/${session.sessionId}`;
  const send = (method, path, body) => command(base, method, `${sessionBase}${path}`, body);
  await send('POST', '/timeouts', {script: startDeadlineMs + 10000, pageLoad: startDeadlineMs, implicit: 0});
  // The session's first window stays open and empty: closing a session's last window would end it.
  const firstWindow = await send('GET', '/window');
  let current = firstWindow;
  const switchTo = async (handle) => {
    if (current === handle) return;
    await send('POST', '/window', {handle});
    current = handle;
  };
  return {
    engine: 'webkit',
    version: async () => `MiniBrowser/${session.capabilities.browserVersion}`,
    newPage: async () => {
      const {handle} = await send('POST', '/window/new', {type: 'window'});
      await switchTo(handle);
      return webKitTab({send: async (...args) => {
        await switchTo(handle);
        return send(...args);
      }, close: async () => {
        await switchTo(handle);
        await send('DELETE', '/window');
        current = undefined;
        await switchTo(firstWindow);
      }});
    },
    close: async () => {
      try {
        await command(base, 'DELETE', sessionBase);
      } finally {
        await closeAll();
      }
    },
  };
}

// puppeteer's names of keys (those of its keyboard layout: "Enter", "KeyN", "ArrowUp", "a") as WebDriver's
// key values: a character stands for itself, a named key for its code point in WebDriver's table.
const keyDefinitions = fromPackages('puppeteer-core/internal/common/USKeyboardLayout.js')._keyDefinitions;
const webDriverKeys = {
  Cancel: '\uE001', Help: '\uE002', Backspace: '\uE003', Tab: '\uE004', Clear: '\uE005', Enter: '\uE007',
  Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Pause: '\uE00B', Escape: '\uE00C', PageUp: '\uE00E',
  PageDown: '\uE00F', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Insert: '\uE016', Delete: '\uE017', Meta: '\uE03D',
  ShiftRight: '\uE050', ControlRight: '\uE051', AltRight: '\uE052', MetaRight: '\uE053',
};
for (let n = 1; n <= 12; ++n) webDriverKeys[`F${n}`] = String.fromCharCode(0xE030 + n);

function webDriverKey(name) {
  const definition = keyDefinitions[name];
  if (!definition) {
    if ([...name].length === 1) return name;  // a character of no key of the layout: typed as itself
    throw new Error(`no key called ${name}`);
  }
  const right = webDriverKeys[definition.code];
  if (right && definition.code?.endsWith('Right')) return right;
  if ([...definition.key].length === 1) return definition.key;
  const value = webDriverKeys[definition.key];
  if (!value) throw new Error(`no WebDriver key for ${name}`);
  return value;
}

// A function of the test's as a script of WebDriver's: called with the arguments the command passes.
function asScript(fn) {
  return typeof fn === 'function' ? `return (${fn}).apply(null, arguments);` : `return (${fn});`;
}

function webKitTab({send, close}) {
  let defaultTimeout = startDeadlineMs;
  let recording;
  // The record's start in the document shown, unless it has one (after a move to another part of it).
  const record = async () => {
    if (!recording) return;
    await evaluate(() => {
      if (window.pageTestErrors) return;
      const errors = [];
      window.addEventListener('error', (event) => errors.push(`uncaught: ${event.message}`));
      window.addEventListener('unhandledrejection', (event) => errors.push(`uncaught: ${event.reason}`));
      const consoleError = console.error.bind(console);
      console.error = (...args) => {
        errors.push(`console: ${args.map(String).join(' ')}`);
        consoleError(...args);
      };
      performance.setResourceTimingBufferSize(100000);
      window.pageTestErrors = errors;
    });
  };
  // What the document shown has recorded, taken into `seen` and cleared there.
  const harvest = async () => {
    if (!recording) return;
    const found = await evaluate(() => {
      const errors = window.pageTestErrors ? window.pageTestErrors.splice(0) : ['the page went elsewhere itself: ' +
                                                                                 'its errors there are not known'];
      const requests = performance.getEntriesByType('resource').map((entry) => entry.name);
      performance.clearResourceTimings();
      return {errors, requests};
    });
    recording.seen.errors.push(...found.errors);
    recording.seen.requests.push(...found.requests.filter(recording.leavesThePage));
  };
  const evaluate = (fn, ...args) => send('POST', '/execute/sync', {script: asScript(fn), args});
  const keys = async (actions) => send('POST', '/actions', {actions: [{type: 'key', id: 'keyboard', actions}]});
  const find = async (selector) => {
    const element = await send('POST', '/element', {using: 'css selector', value: selector});
    return element[elementKey];
  };
  return {
    goto: async (url) => {
      await harvest();
      await send('POST', '/url', {url});
      await record();
    },
    evaluate,
    // A function run on the element of `selector` (the first) or on all of them, with the arguments after it.
    $eval: async (selector, fn, ...args) => send('POST', '/execute/sync', {
      script: `const element = document.querySelector(arguments[0]);
               if (!element) throw new Error('no element matches ' + arguments[0]);
               return (${fn}).apply(null, [element].concat(Array.prototype.slice.call(arguments, 1)));`,
      args: [selector, ...args],
    }),
    $$eval: async (selector, fn, ...args) => send('POST', '/execute/sync', {
      script: `return (${fn}).apply(null, [Array.from(document.querySelectorAll(arguments[0]))]
                                        .concat(Array.prototype.slice.call(arguments, 1)));`,
      args: [selector, ...args],
    }),
    // Until `fn` gives a true value in the page, tried at each frame (as puppeteer's default polling).
    waitForFunction: async (fn, options = {}, ...args) => {
      const timeout = options.timeout ?? defaultTimeout;
      const found = await send('POST', '/execute/async', {
        script: `const done = arguments[arguments.length - 1];
                 const given = Array.prototype.slice.call(arguments, 2, -1);
                 const until = Date.now() + arguments[1];
                 const test = ${typeof fn === 'function' ? `(${fn})` : `() => (${fn})`};
                 const poll = async () => {
                   try {
                     const value = await test.apply(null, given);
                     if (value) done({value});
                     else if (Date.now() > until) done({timedOut: true});
                     else requestAnimationFrame(poll);
                   } catch (error) {
                     done({error: String(error)});
                   }
                 };
                 poll();`,
        args: [null, timeout, ...args],
      });
      if (found.timedOut) throw new Error(`waitForFunction: not met within ${timeout} ms`);
      if (found.error) throw new Error(`waitForFunction: ${found.error}`);
      return found.value;
    },
    keyboard: {
      down: async (key) => keys([{type: 'keyDown', value: webDriverKey(key)}]),
      up: async (key) => keys([{type: 'keyUp', value: webDriverKey(key)}]),
      press: async (key) => {
        const value = webDriverKey(key);
        await keys([{type: 'keyDown', value}, {type: 'keyUp', value}]);
      },
      type: async (text) => {
        const actions = [];
        for (const character of text) {
          const value = webDriverKey(character);
          actions.push({type: 'keyDown', value}, {type: 'keyUp', value});
        }
        if (actions.length > 0) await keys(actions);
      },
    },
    click: async (selector) => {
      await send('POST', `/element/${await find(selector)}/click`, {});
    },
    focus: async (selector) => {
      await evaluate((wanted) => {
        const element = document.querySelector(wanted);
        if (!element) throw new Error(`no element matches ${wanted}`);
        element.focus();
      }, selector);
    },
    // The window sized so that its viewport (the page's innerWidth and innerHeight) is as asked: the
    // window's frame and bars are measured and added.
    setViewport: async ({width, height, isMobile, hasTouch, deviceScaleFactor}) => {
      if (isMobile || hasTouch) throw new Error(engineLacks('touch', 'webkit'));
      if (deviceScaleFactor !== undefined && deviceScaleFactor !== 1) {
        throw new Error('WebKitWebDriver cannot set a device scale factor');
      }
      let rect = {width, height};
      for (let tries = 0; tries < 3; ++tries) {
        await send('POST', '/window/rect', rect);
        const inner = await evaluate(() => [window.innerWidth, window.innerHeight]);
        if (inner[0] === width && inner[1] === height) return;
        rect = {width: rect.width + width - inner[0], height: rect.height + height - inner[1]};
      }
      const inner = await evaluate(() => [window.innerWidth, window.innerHeight]);
      throw new Error(`the viewport is ${inner.join('x')}, not ${width}x${height}: the window cannot be that size`);
    },
    // What WebKit cannot be made to do here fails with the reason, never passes unseen.
    emulateMediaType: async () => {
      throw new Error(engineLacks('mediaType', 'webkit'));
    },
    pdf: async () => {
      throw new Error(engineLacks('print', 'webkit'));
    },
    evaluateOnNewDocument: async () => {
      throw new Error(engineLacks('newDocumentScript', 'webkit'));
    },
    accessibility: {
      snapshot: async () => {
        throw new Error(engineLacks('accessibility', 'webkit'));
      },
    },
    setDefaultTimeout: (ms) => {
      defaultTimeout = ms;
    },
    // What openPage notes, for WebKit from the page itself, since classic WebDriver reports neither
    // requests nor the page's console. The errors are recorded from the end of each load on: an error
    // thrown while the page loads is not seen as such (a page that failed so shows no screen, which
    // the tests see), nor one in a document the page itself goes on to (said as its errors unknown).
    // The requests are the page's resource timing entries, read before the tab goes elsewhere or
    // closes: every fetch, image, script, style or frame the page loaded, the refused ones left out.
    startRecording: async (seen, leavesThePage) => {
      recording = {seen, leavesThePage};
      await record();
    },
    close: async () => {
      await harvest();
      await close();
    },
  };
}
