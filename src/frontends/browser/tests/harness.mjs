// What the browser tests share: the site served on the loopback interface, Debian's chromium on
// virtual time (timers and performance.now() run as fast as the page can go, so a run of
// seconds of the program takes a fraction of that), keys typed in the key notation of the native
// tests, the canvas read back, and the native program's reference pictures and files.
//
// Environment: OMNIAPP_SITE (the built site), OMNIAPP_REFERENCES (the native
// omniapp_browser_references tool), OMNIAPP_CHROMIUM (default /usr/bin/chromium).
import {execFile} from 'node:child_process';
import {createReadStream} from 'node:fs';
import {mkdtemp, readFile, readdir, rm, stat} from 'node:fs/promises';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {extname, join, normalize} from 'node:path';
import {promisify} from 'node:util';

import puppeteer from 'puppeteer-core';
import {after, before} from 'node:test';

export const WIDTH = 720, HEIGHT = 400;
const PICTURE_BYTES = WIDTH * HEIGHT * 4;

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set`);
  return value;
}

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
               '.wasm': 'application/wasm'};

// Serves the site's folder on 127.0.0.1 at a free port, as any static web server would; but
// for the service worker, unless asked: its caching fetches stop the page's virtual time.
export async function serveSite({site = required('OMNIAPP_SITE'), serviceWorker = false} = {}) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(site, path.endsWith('/') ? path + 'index.html' : path);
    try {
      if (!file.startsWith(site) || !(await stat(file)).isFile()) throw new Error();
      if (!serviceWorker && path === '/service-worker.js') throw new Error();
      response.writeHead(200, {'Content-Type': TYPES[extname(file)] || 'application/octet-stream'});
      createReadStream(file).pipe(response);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()};
}

// The site served for the tests of one file: served before them, closed after them with the
// browsers they opened. Its `url` is there once the tests run.
export function useSite() {
  let served;
  before(async () => {
    served = await serveSite();
  });
  after(async () => {
    await closePrograms();
    served?.close();
  });
  return {
    get url() {
      return served.url;
    },
  };
}

export async function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.OMNIAPP_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-extensions'],
  });
}

// A page of the program on virtual time in a chromium of its own (virtual time is the whole
// browser's: a second page in the same browser can find it stopped), its downloads going into
// a folder of their own.
export async function openProgram(url) {
  const browser = await launchBrowser();
  const [page] = await browser.pages();
  await page.setViewport({width: 1000, height: 800, deviceScaleFactor: 1});
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const cdp = await page.createCDPSession();
  const downloads = await mkdtemp(join(tmpdir(), 'omniapp-downloads-'));
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  const program = {page, cdp, downloads, errors,
                   close: async () => {
                     open.delete(program);
                     await browser.close();
                     await rm(downloads, {recursive: true, force: true});
                   }};
  open.add(program);
  // Virtual time from the page's load on: a navigation on virtual time can stall on a loaded
  // machine.
  await page.goto(url);
  await cdp.send('Emulation.setVirtualTimePolicy', {policy: 'pauseIfNetworkFetchesPending',
                                                    budget: 1e9});
  await waitAtRest(page);
  return program;
}

// The programs opened and not yet closed (a test that failed leaves its own).
const open = new Set();
export async function closePrograms() {
  for (const program of [...open]) await program.close();
}

// Waits (in the page's virtual time) until the program waits for a key with its picture at rest.
export async function waitAtRest(page) {
  await page.waitForFunction(() => window.omniapp && window.omniapp.atRest &&
                                   window.omniapp.queue.length === 0,
                             {polling: 20, timeout: 30000});
}

// Puppeteer's names for the named keys of the notation: [key, modifiers held].
const NAMED = {Left: ['ArrowLeft'], Right: ['ArrowRight'], Up: ['ArrowUp'], Down: ['ArrowDown'],
               Home: ['Home'], End: ['End'], Ins: ['Insert'], Del: ['Delete'], BS: ['Backspace'],
               Enter: ['Enter'], Tab: ['Tab'], ShiftTab: ['Tab', 'Shift'], Esc: ['Escape'],
               F1: ['F1'], F10: ['F10'], PgUp: ['PageUp'], PgDn: ['PageDown'],
               CtrlY: ['KeyY', 'Control'], CtrlLeft: ['ArrowLeft', 'Control'],
               CtrlRight: ['ArrowRight', 'Control'], AltD: ['KeyD', 'Alt'], Space: ['Space']};

export async function pressKey(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

// Types keys written as the native tests write them: characters as themselves, named keys in
// braces ("ab{Left}{Del}c{Enter}"), each as a real key press.
export async function typeNotation(page, notation) {
  for (const [, name, text] of notation.matchAll(/\{(\w+)\}|([^{]+)/g)) {
    if (name) {
      const [key, modifier] = NAMED[name];
      await pressKey(page, key, modifier);
    } else {
      await page.keyboard.type(text);
    }
  }
}

// The canvas's dots as the page drew them: red, green, blue, alpha for each.
export async function canvasDots(page) {
  const bytes = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 8192) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
    }
    return btoa(text);
  });
  return Buffer.from(bytes, 'base64');
}

// How many dots differ between two pictures.
export function differingDots(a, b) {
  let count = 0;
  for (let i = 0; i < PICTURE_BYTES; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
  }
  return count;
}

const run = promisify(execFile);

async function references(command, path, groups) {
  await run(required('OMNIAPP_REFERENCES'), [command, path, ...groups]);
}

// The native pictures at rest after each group of keys: for each group, the pictures of the
// blinking's phases.
export async function referencePictures(groups) {
  const directory = await mkdtemp(join(tmpdir(), 'omniapp-pictures-'));
  try {
    await references('pictures', directory, groups);
    const result = [];
    for (let i = 1; i <= groups.length; ++i) {
      const bytes = await readFile(join(directory, `${i}.rgba`));
      const phases = [];
      for (let at = 0; at < bytes.length; at += PICTURE_BYTES) {
        phases.push(bytes.subarray(at, at + PICTURE_BYTES));
      }
      result.push(phases);
    }
    return result;
  } finally {
    await rm(directory, {recursive: true, force: true});
  }
}

// The hashes of every picture the native display showed from the script's last key on.
export async function referenceFrames(groups) {
  const directory = await mkdtemp(join(tmpdir(), 'omniapp-frames-'));
  try {
    await references('frames', join(directory, 'frames'), groups);
    return new Set((await readFile(join(directory, 'frames'), 'latin1')).split('\n')
                       .filter((line) => line));
  } finally {
    await rm(directory, {recursive: true, force: true});
  }
}

// The files the native program saves for the keys: name to bytes.
export async function referenceFiles(groups) {
  const directory = await mkdtemp(join(tmpdir(), 'omniapp-files-'));
  try {
    await references('files', directory, groups);
    return await readFiles(directory);
  } finally {
    await rm(directory, {recursive: true, force: true});
  }
}

export async function readFiles(directory) {
  const files = new Map();
  for (const name of await readdir(directory)) {
    files.set(name, await readFile(join(directory, name)));
  }
  return files;
}

// Types the groups into the page as the native references get them, each once the program
// waits at rest, and compares the canvas with the native pictures after each group: gives the
// differing dots after each (0 where the canvas equals the picture of one of the phases). A group
// may be typed by a function of the page instead of its notation.
export async function compareGroups(page, groups) {
  const notations = groups.map((group) => group.keys ?? group);
  const expected = await referencePictures(notations);
  const differences = [];
  for (let i = 0; i < groups.length; ++i) {
    await (groups[i].type ? groups[i].type(page) : typeNotation(page, notations[i]));
    await waitAtRest(page);
    const dots = await canvasDots(page);
    differences.push(Math.min(...expected[i].map((phase) => differingDots(dots, phase))));
  }
  return differences;
}

// Records the 64-bit FNV-1a hash of the canvas (over each dot as 0xRRGGBB, as the native
// pictures are hashed) after every picture the page draws.
export async function recordFrameHashes(page) {
  await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    const draw = window.omniapp.draw;
    window.omniappFrameHashes = [];
    window.omniapp.draw = function(...args) {
      draw.apply(this, args);
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let low = 0x84222325, high = 0xCBF29CE4;
      for (let i = 0; i < data.length; i += 4) {
        low = (low ^ (data[i] << 16 | data[i + 1] << 8 | data[i + 2])) >>> 0;
        // Times 0x100000001B3, modulo 2^64: low * 0x1B3 carries into high, low shifted by 40.
        const product = low * 0x1B3;
        high = (Math.imul(high, 0x1B3) + Math.floor(product / 0x100000000) + (low << 8)) >>> 0;
        low = product >>> 0;
      }
      window.omniappFrameHashes.push(high.toString(16).padStart(8, '0') +
                                     low.toString(16).padStart(8, '0'));
    };
  });
}

export async function recordedFrameHashes(page) {
  return page.evaluate(() => window.omniappFrameHashes);
}

// Waits until a file has arrived completely in the downloads folder: name to bytes.
export async function waitForDownloads(page, directory, count = 1) {
  for (let tries = 0; tries < 800; ++tries) {
    const names = (await readdir(directory)).filter((name) => !name.endsWith('.crdownload'));
    if (names.length >= count) return readFiles(directory);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error('no download arrived');
}
