// webkit.mjs: WebKitGTK's MiniBrowser, started by WebKitWebDriver and driven over classic WebDriver (HTTP),
// on a display of its own from Xvfb, behind the part of puppeteer's Browser and Page that the page's
// tests use (browser.mjs launches it, with what it needs of the other engines' side):
//
//   launchWebKit({WebKitWebDriver, MiniBrowser, Xvfb}, {deadlineMs, lacks, keyDefinitions})
//
// deadlineMs bounds a start, a load and a script; lacks(feature) is the reason WebKit cannot do it
// (browser.mjs's engineLacks), with which what it cannot do fails; keyDefinitions is puppeteer's
// keyboard layout, which gives a test's key names their WebDriver values.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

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

export async function launchWebKit(programs, {deadlineMs, lacks, keyDefinitions}) {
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
    const until = Date.now() + deadlineMs;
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
  await send('POST', '/timeouts', {script: deadlineMs + 10000, pageLoad: deadlineMs, implicit: 0});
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
      return webKitTab({deadlineMs, lacks, keyDefinitions, send: async (...args) => {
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
const webDriverKeys = {
  Cancel: '\uE001', Help: '\uE002', Backspace: '\uE003', Tab: '\uE004', Clear: '\uE005', Enter: '\uE007',
  Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Pause: '\uE00B', Escape: '\uE00C', PageUp: '\uE00E',
  PageDown: '\uE00F', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Insert: '\uE016', Delete: '\uE017', Meta: '\uE03D',
  ShiftRight: '\uE050', ControlRight: '\uE051', AltRight: '\uE052', MetaRight: '\uE053',
};
for (let n = 1; n <= 12; ++n) webDriverKeys[`F${n}`] = String.fromCharCode(0xE030 + n);

function webDriverKey(keyDefinitions, name) {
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

function webKitTab({deadlineMs, lacks, keyDefinitions, send, close}) {
  let defaultTimeout = deadlineMs;
  const keyValue = (name) => webDriverKey(keyDefinitions, name);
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
      down: async (key) => keys([{type: 'keyDown', value: keyValue(key)}]),
      up: async (key) => keys([{type: 'keyUp', value: keyValue(key)}]),
      press: async (key) => {
        const value = keyValue(key);
        await keys([{type: 'keyDown', value}, {type: 'keyUp', value}]);
      },
      type: async (text) => {
        const actions = [];
        for (const character of text) {
          const value = keyValue(character);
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
      if (isMobile || hasTouch) throw new Error(lacks('touch'));
      if (deviceScaleFactor !== undefined && deviceScaleFactor !== 1) {
        throw new Error('WebKitWebDriver cannot set a device scale factor');
      }
      // The viewport once the page has seen the window's new size: read at two frames running alike,
      // since the window manager may take a moment to resize the window and the page another to lay out.
      const settledInner = () => send('POST', '/execute/async', {
        script: `const done = arguments[arguments.length - 1];
                 const until = Date.now() + 2000;
                 let last = '';
                 const look = () => {
                   const now = [window.innerWidth, window.innerHeight];
                   if (JSON.stringify(now) === last || Date.now() > until) done(now);
                   else {
                     last = JSON.stringify(now);
                     requestAnimationFrame(look);
                   }
                 };
                 look();`,
        args: [],
      });
      let rect = {width, height};
      for (let tries = 0; tries < 3; ++tries) {
        // The window as it was made, which the window manager may have made otherwise than asked.
        const made = await send('POST', '/window/rect', rect);
        const inner = await settledInner();
        if (inner[0] === width && inner[1] === height) return;
        rect = {width: Math.max(1, made.width + width - inner[0]), height: Math.max(1, made.height + height - inner[1])};
      }
      const inner = await evaluate(() => [window.innerWidth, window.innerHeight]);
      throw new Error(`the viewport is ${inner.join('x')}, not ${width}x${height}: the window cannot be that size`);
    },
    // The window's content as a PNG (WebDriver's Take Screenshot), written to `path` where one is given.
    screenshot: async ({path} = {}) => {
      const image = Buffer.from(await send('GET', '/screenshot'), 'base64');
      if (path) writeFileSync(path, image);
      return image;
    },
    // What WebKit cannot be made to do here fails with the reason, never passes unseen.
    emulateMediaType: async () => {
      throw new Error(lacks('mediaType'));
    },
    emulateMediaFeatures: async () => {
      throw new Error(lacks('mediaType'));
    },
    setJavaScriptEnabled: async (enabled) => {
      if (!enabled) throw new Error(lacks('scripting'));
    },
    pdf: async () => {
      throw new Error(lacks('print'));
    },
    evaluateOnNewDocument: async () => {
      throw new Error(lacks('newDocumentScript'));
    },
    accessibility: {
      snapshot: async () => {
        throw new Error(lacks('accessibility'));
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
