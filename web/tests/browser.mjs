// browser.mjs: the page in headless Chromium, for the page's tests and its benchmark. Chromium is the
// system's (CHROMIUM, or chromium on PATH): puppeteer-core never downloads one. The flags keep it from
// the network of its own accord (updates, sync, first-run pings); the sandbox is turned off only for
// root, as which Chromium will not start with it.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// puppeteer-core as the lockfile pins it, installed into the build (WEB_PACKAGES).
const packages = process.env.WEB_PACKAGES;
if (!packages) throw new Error('WEB_PACKAGES names no folder of npm packages');
const puppeteer = createRequire(join(packages, 'package.json'))('puppeteer-core');

// Chromium's start and a page's load wait at most this long, rather than puppeteer's 30 s: on a busy
// machine with two processors either may take longer, and a start that goes well ends the wait at once.
const startDeadlineMs = 120000;

export async function launch() {
  const executablePath = process.env.CHROMIUM;
  if (!executablePath) throw new Error('no Chromium: install it (Debian: chromium) or name it in CHROMIUM');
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

// A tab that notes every request other than for the page itself, every uncaught error and every
// message the page's console calls an error.
export async function openPage(browser, url) {
  const tab = await browser.newPage();
  const seen = {requests: [], errors: []};
  const pageUrl = url.split('?')[0];
  tab.on('request', (request) => {
    if (request.url().split('?')[0] !== pageUrl) seen.requests.push(request.url());
  });
  tab.on('pageerror', (error) => seen.errors.push(`uncaught: ${error.message}`));
  tab.on('console', (message) => {
    if (message.type() === 'error') seen.errors.push(`console: ${message.text()}`);
  });
  tab.setDefaultTimeout(startDeadlineMs);
  await tab.goto(url, {waitUntil: 'load', timeout: startDeadlineMs});
  return {tab, seen};
}

// The terminal's screen as lines with their trailing blanks dropped (as tmux shows a pane's), its cursor (column, line from 1),
// everything in its buffer (the scrollback too, to its last line that holds something) and what the
// page shows after an end.
export async function readScreen(tab) {
  return tab.evaluate(() => {
    const buffer = window.algorithmScreens.terminal.buffer.active;
    const text = (line) => buffer.getLine(line).translateToString(true).replace(/ +$/, '');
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
