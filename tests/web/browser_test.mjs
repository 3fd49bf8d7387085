// The web edition in a real browser (headless Chromium), played with the
// same input script as the headless runner: the page's cells, attributes and
// cursor must equal the runner's screen before every event and at the end.
// Waiting for a key, the page is idle. Then the progress file: downloaded it
// is the runner's 234 bytes; it survives a reload; a file of the wrong size is refused; a good one
// replaces the stored progress and starts the program again.
//
//   node browser_test.mjs --site DIR --runner PATH --lessons DIR --keys FILE
//                         --work DIR [--chromium PATH]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const STEP_TIMEOUT_MS = 30000;
const PROGRESS_SIZE = 234;

function options() {
  const o = { chromium: '/usr/bin/chromium' };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of ['site', 'runner', 'lessons', 'keys', 'work']) {
    if (!o[k]) throw new Error('missing --' + k);
  }
  return o;
}

// --- The runner's side ----------------------------------------------------------

// The script's events, each to be offered after a snap of the screen the
// program shows when it asks for it. "text" becomes one key per character.
function parseScript(text) {
  const events = [];
  for (const raw of text.split('\n')) {
    const line = raw.replace(/\s+#.*$/, '').trim();
    if (!line || line.startsWith('#')) continue;
    const [verb, ...rest] = line.split(/\s+/);
    if (verb === 'key') events.push({ key: rest[0] });
    else if (verb === 'text') {
      for (const ch of line.slice(5)) events.push({ key: ch === ' ' ? 'Space' : ch });
    } else if (verb === 'click') {
      // A click whose comment starts with "tap" is a finger's tap in the browser.
      events.push({ click: [+rest[0], +rest[1]], tap: /#\s*tap\b/.test(raw) });
    } else throw new Error('the browser test does not play "' + line + '"');
  }
  return events;
}

function runnerScript(events) {
  return events.map((e) => 'snap\n' + (e.key ? 'key ' + e.key : 'click ' + e.click.join(' ')))
    .join('\n') + '\n';
}

function parseScreens(output) {
  const screens = [];
  const lines = output.split('\n');
  for (let i = 0; i < lines.length; ++i) {
    const m = /^=== screen t=\d+ cursor=(\d+),(\d+) (on|off) ===$/.exec(lines[i]);
    if (!m) continue;
    const text = lines.slice(i + 1, i + 26);
    if (lines[i + 26] !== '=== attributes ===') throw new Error('runner output garbled');
    const attributes = lines.slice(i + 27, i + 52);
    screens.push({ text, attributes, cursor: { col: +m[1], row: +m[2], visible: m[3] === 'on' } });
    i += 51;
  }
  return screens;
}

function runRunner(o, events) {
  const dir = fs.mkdtempSync(path.join(o.work, 'runner-'));
  for (const f of fs.readdirSync(o.lessons)) fs.copyFileSync(path.join(o.lessons, f), path.join(dir, f));
  fs.writeFileSync(path.join(dir, 'input.keys'), runnerScript(events));
  const run = spawnSync(o.runner, ['--keys', 'input.keys'], { cwd: dir, encoding: 'utf8',
                                                             maxBuffer: 1 << 28 });
  if (!run.stdout.includes('=== input exhausted ===')) {
    throw new Error('the runner did not play the script to its end:\n' + run.stdout.slice(-3000));
  }
  const screens = parseScreens(run.stdout);
  if (screens.length !== events.length + 1) {
    throw new Error(`the runner showed ${screens.length} screens for ${events.length} events`);
  }
  return { screens, progress: fs.readFileSync(path.join(dir, 'tessarin.dat')),
           supplied: fs.readFileSync(path.join(o.lessons, 'tessarin.dat')) };
}

// --- The browser's side ---------------------------------------------------------

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

function serve(site) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(site, name || 'index.html');
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumFlags(profile) {
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--user-data-dir=' + profile, '--window-size=1000,720'];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return flags;
}

const PUPPETEER_KEYS = { Esc: 'Escape', Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft',
                         Right: 'ArrowRight', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert',
                         Del: 'Delete', Space: ' ' };

function describeDifference(want, got) {
  const lines = [];
  for (let r = 0; r < 25; ++r) {
    if (want.text[r] !== got.text[r]) lines.push(`row ${r + 1} text\n  runner: ${want.text[r]}\n  page:   ${got.text[r]}`);
    if (want.attributes[r] !== got.attributes[r]) lines.push(`row ${r + 1} attributes\n  runner: ${want.attributes[r]}\n  page:   ${got.attributes[r]}`);
  }
  if (JSON.stringify(want.cursor) !== JSON.stringify(got.cursor)) {
    lines.push(`cursor runner ${JSON.stringify(want.cursor)} page ${JSON.stringify(got.cursor)}`);
  }
  return lines.join('\n');
}

// Waits until the page shows the screen and the program has asked for input
// since it last drew it (the moment the runner offers the next event).
async function awaitScreen(page, want, label) {
  const wanted = JSON.stringify(want);
  const start = Date.now();
  let got = null;
  while (Date.now() - start < STEP_TIMEOUT_MS) {
    const state = await page.evaluate(() => ({ screen: window.tessarinScreen(),
                                               asked: window.tessarinAskedForInput() }));
    got = state.screen;
    if (JSON.stringify(got) === wanted && state.asked) return;
    await new Promise((r) => setTimeout(r, 20));
  }
  const said = await page.evaluate(() => document.getElementById('message').textContent);
  throw new Error(`${label}: the page never showed the runner's screen` +
                  (said ? ` (the page says "${said}")` : '') + '\n' +
                  (got ? describeDifference(want, got) : 'no screen'));
}

async function play(page, event) {
  if (event.key) {
    const named = PUPPETEER_KEYS[event.key];
    if (named || event.key.length > 1) await page.keyboard.press(named || event.key);
    else await page.keyboard.type(event.key);
    return;
  }
  // The centre of the cell, in the page's own pixels.
  const box = await (await page.$('#screen')).boundingBox();
  const [col, row] = event.click;
  const x = box.x + (col - 0.5) * box.width / 80, y = box.y + (row - 0.5) * box.height / 25;
  if (event.tap) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
}

async function download(browser, page, dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
  await page.click('#save-progress');
  const file = path.join(dir, 'tessarin.dat');
  const start = Date.now();
  while (Date.now() - start < STEP_TIMEOUT_MS) {
    if (fs.existsSync(file) && fs.statSync(file).size === PROGRESS_SIZE) {
      return fs.readFileSync(file);
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error('no progress file was downloaded: ' + fs.readdirSync(dir).join(', '));
}

async function loadFile(page, file) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#load-progress')]);
  await chooser.accept([file]);
}

// A program waiting for a key costs the page next to nothing: the wait is a
// promise, not a loop of polls.
async function checkIdle(page) {
  const IDLE_MS = 2000;
  const before = (await page.metrics()).TaskDuration;
  await new Promise((r) => setTimeout(r, IDLE_MS));
  const busy = (await page.metrics()).TaskDuration - before;
  check(busy < IDLE_MS / 1000 * 0.05,
        `the page was busy ${(busy * 1000).toFixed(0)} ms of ${IDLE_MS} ms while waiting for a key`);
  return busy * 1000;
}

// Browser keys and the key codes the program must see (a character, or 128
// plus the scan code of an extended key).
const KEY_CASES = [
  [{ key: 'Enter' }, 13], [{ key: 'Escape' }, 27], [{ key: 'Backspace' }, 8], [{ key: 'Tab' }, 9],
  [{ key: 'Tab', shiftKey: true }, 143], [{ key: 'a' }, 97], [{ key: 'A', shiftKey: true }, 65],
  [{ key: '½' }, 171], [{ key: '€' }, null], [{ key: 'F1' }, 187], [{ key: 'F10' }, 196],
  [{ key: 'F1', shiftKey: true }, 212], [{ key: 'F10', ctrlKey: true }, 231],
  [{ key: 'F3', altKey: true }, 234], [{ key: 'F11' }, 139], [{ key: 'F12', altKey: true }, 146],
  [{ key: 'ArrowUp' }, 200], [{ key: 'ArrowDown' }, 208], [{ key: 'ArrowLeft' }, 203],
  [{ key: 'ArrowRight' }, 205], [{ key: 'Home' }, 199], [{ key: 'End' }, 207],
  [{ key: 'PageUp' }, 201], [{ key: 'PageDown' }, 209], [{ key: 'Insert' }, 210],
  [{ key: 'Delete' }, 211], [{ key: 'q', code: 'KeyQ', altKey: true }, 144],
  [{ key: 'm', code: 'KeyM', altKey: true }, 178], [{ key: 'c', ctrlKey: true }, 3],
  [{ key: 'Shift', shiftKey: true }, null],
];

async function checkKeys(page) {
  const wrong = [];
  for (const [init, want] of KEY_CASES) {
    const got = await page.evaluate((i) => window.tessarinKeystroke(i), init);
    const code = got === null ? null : got[0] || (got[1] <= 127 ? 128 + got[1] : got[1] + 6);
    if (code !== want) wrong.push(`${JSON.stringify(init)}: ${code}, not ${want}`);
  }
  check(wrong.length === 0, 'keys mapped wrongly:\n' + wrong.join('\n'));
}

// The page is these four files, within a mebibyte when each is compressed.
function checkSite(site) {
  const files = fs.readdirSync(site).sort();
  const expected = ['index.html', 'tessarin.data', 'tessarin.js', 'tessarin.wasm'];
  check(JSON.stringify(files) === JSON.stringify(expected), 'the page\'s files: ' + files.join(' '));
  const total = files.reduce((sum, f) => sum + zlib.gzipSync(fs.readFileSync(path.join(site, f)),
                                                             { level: 9 }).length, 0);
  check(total <= 1 << 20, `the page is ${total} bytes compressed, over a mebibyte`);
  return total;
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function main() {
  const o = options();
  o.site = path.resolve(o.site);
  fs.mkdirSync(o.work, { recursive: true });
  const events = parseScript(fs.readFileSync(o.keys, 'utf8'));
  const runner = runRunner(o, events);
  check(!runner.progress.equals(runner.supplied), 'the script must change the progress file');

  const compressed = checkSite(o.site);
  const server = await serve(o.site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tessarin-chromium-'));
  const browser = await puppeteer.launch({ executablePath: o.chromium, ignoreDefaultArgs: true,
                                           args: chromiumFlags(profile), pipe: true });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.setViewport({ width: 1000, height: 720, hasTouch: true });
    await page.goto(url, { waitUntil: 'load' });
    await page.focus('#screen');
    await page.waitForFunction(() => window.tessarinAskedForInput(), { timeout: STEP_TIMEOUT_MS });
    await checkKeys(page);

    for (let i = 0; i < events.length; ++i) {
      await awaitScreen(page, runner.screens[i], `before event ${i + 1} (${JSON.stringify(events[i])})`);
      await play(page, events[i]);
    }
    await awaitScreen(page, runner.screens[events.length], 'after the last event');
    await page.screenshot({ path: path.join(o.work, 'web-edition.png') });
    const idleBusyMs = await checkIdle(page);

    const saved = await download(browser, page, path.join(o.work, 'download-1'));
    check(saved.equals(runner.progress), 'the downloaded progress file differs from the runner\'s');

    // The browser's storage is all that survives a reload.
    await page.reload({ waitUntil: 'load' });
    await awaitScreen(page, runner.screens[0], 'after the reload');
    const kept = await download(browser, page, path.join(o.work, 'download-2'));
    check(kept.equals(runner.progress), 'the progress did not survive the reload');

    const short = path.join(o.work, 'short.dat');
    fs.writeFileSync(short, runner.supplied.subarray(0, PROGRESS_SIZE - 1));
    await loadFile(page, short);
    await page.waitForFunction(() => /Nothing was changed/.test(
      document.getElementById('message').textContent), { timeout: STEP_TIMEOUT_MS });
    await awaitScreen(page, runner.screens[0], 'after a refused file');
    const unchanged = await download(browser, page, path.join(o.work, 'download-3'));
    check(unchanged.equals(runner.progress), 'a refused file changed the progress');

    const fresh = path.join(o.work, 'fresh.dat');
    fs.writeFileSync(fresh, runner.supplied);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), loadFile(page, fresh)]);
    await awaitScreen(page, runner.screens[0], 'after loading a progress file');
    const replaced = await download(browser, page, path.join(o.work, 'download-4'));
    check(replaced.equals(runner.supplied), 'a loaded progress file did not replace the stored one');

    check(errors.length === 0, 'errors on the page:\n' + errors.join('\n'));
    console.log(`web edition: ${events.length} events, every screen equal to the runner's; ` +
                `busy ${idleBusyMs.toFixed(1)} ms in 2 s of waiting for a key; ` +
                `${compressed} bytes compressed; ` +
                'progress file downloaded, kept over a reload, refused and replaced');
  } catch (e) {
    if (errors.length) e.message += '\nerrors on the page:\n' + errors.join('\n');
    throw e;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
