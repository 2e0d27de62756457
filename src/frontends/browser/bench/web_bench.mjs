// Measures the web page in headless chromium on real time (./dev bench-web): the size of what a
// browser fetches, the page's first frame, the title and fade against the VGA's time, the CPU of
// all the browser's processes while the program waits (on the menu, and on a form field with the
// cursor blinking), and the browser's peak memory. Prints each figure beside its goal; exits
// non-zero when one is missed. Needs OMNIAPP_SITE (the built site).
import {readFile, readdir} from 'node:fs/promises';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {launchBrowser, pressKey, serveSite} from '../tests/harness.mjs';

const FRAME_MS = 1000 / 70.086303;
// The title and the fade to the menu at rest, on the VGA: 369 frames.
const TITLE_FRAMES = 369;
const WAIT_SECONDS = 10;

const site = process.env.OMNIAPP_SITE;
const results = [];
function report(what, measured, goal, met) {
  results.push(met);
  console.log(`${met ? 'ok  ' : 'MISS'} ${what}: ${measured} (goal: ${goal})`);
}

// --- What a browser fetches ---
let raw = 0, gzipped = 0;
for (const name of ['omniapp.js', 'omniapp.wasm']) {
  const bytes = await readFile(join(site, name));
  raw += bytes.length;
  gzipped += gzipSync(bytes, {level: 9}).length;
}
report('omniapp.wasm + omniapp.js', `${(raw / 1024).toFixed(1)} KB, ${(gzipped / 1024).toFixed(1)} KB gzipped`,
       'at most 300 KB, 100 KB gzipped', raw <= 300 * 1024 && gzipped <= 100 * 1024);

// --- The browser's processes ---
function processTree(root) {
  return readdir('/proc').then(async (entries) => {
    const parents = new Map();
    for (const entry of entries.filter((name) => /^\d+$/.test(name))) {
      try {
        const stat = await readFile(`/proc/${entry}/stat`, 'latin1');
        parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      } catch {}  // ended meanwhile
    }
    const tree = [root];
    for (let i = 0; i < tree.length; ++i) {
      for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
    }
    return tree;
  });
}

async function cpuTicks(root) {
  let ticks = 0;
  for (const pid of await processTree(root)) {
    try {
      const stat = await readFile(`/proc/${pid}/stat`, 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime, stime
    } catch {}
  }
  return ticks;
}

// The peak resident memory of the browser's processes, summed (pages they share count in each),
// and the largest of its renderers' (where the page and the program run).
async function peakMemoryKb(root) {
  let total = 0, renderer = 0;
  for (const pid of await processTree(root)) {
    try {
      const status = await readFile(`/proc/${pid}/status`, 'latin1');
      const peak = Number(/VmHWM:\s+(\d+)/.exec(status)?.[1] || 0);
      total += peak;
      const command = await readFile(`/proc/${pid}/cmdline`, 'latin1');
      if (command.includes('--type=renderer')) renderer = Math.max(renderer, peak);
    } catch {}
  }
  return {total, renderer};
}

const TICKS_PER_SECOND = 100;
async function cpuWhileWaiting(root, seconds) {
  const before = await cpuTicks(root);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  return (await cpuTicks(root) - before) / TICKS_PER_SECOND / seconds * 100;
}

const server = await serveSite({site, serviceWorker: true});
const browser = await launchBrowser();
const root = browser.process().pid;
try {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 800, deviceScaleFactor: 1});
  // Every picture drawn: when, and of which display frame.
  await page.evaluateOnNewDocument(() => {
    window.omniappDraws = [];
    const putImageData = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...args) {
      putImageData.apply(this, args);
      window.omniappDraws.push([performance.now(), window.omniapp.lastFrame]);
    };
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.omniapp?.atRest, {polling: 5, timeout: 30000});
  const {firstFrameAt, draws} = await page.evaluate(() => ({
    firstFrameAt: window.omniapp.firstFrameAt,
    draws: window.omniappDraws,
  }));
  report('page open to the first frame', `${firstFrameAt.toFixed(0)} ms`, 'at most 500 ms',
         firstFrameAt <= 500);

  // Frame f of the display begins f frame periods after power-on. Where power-on falls in the
  // page's time is taken from the earliest picture for its frame (the first, the DOS prompt,
  // comes with the program's start-up and is left out): lags are counted from there.
  const origin = Math.min(...draws.slice(1).map(([at, frame]) => at - frame * FRAME_MS));
  const lastFrame = draws[draws.length - 1][1];
  const realMs = draws[draws.length - 1][0] - origin;
  const vgaMs = lastFrame * FRAME_MS;
  report(`title and fade, ${lastFrame} frames`,
         `${(realMs / 1000).toFixed(3)} s against ${(vgaMs / 1000).toFixed(3)} s on the VGA`,
         'within 3%', Math.abs(realMs - vgaMs) <= vgaMs * 0.03 && lastFrame >= TITLE_FRAMES - 1);
  const lags = draws.map(([at, frame]) => at - origin - frame * FRAME_MS).sort((a, b) => a - b);
  console.log(`     (a picture's lag after its frame's start: ${lags[0].toFixed(1)} ms at least, ` +
              `${lags[lags.length >> 1].toFixed(1)} ms median, ${lags[lags.length - 1].toFixed(1)} ms at most)`);
  const onTime = lags.filter((lag) => lag >= 0 && lag < FRAME_MS).length;
  report('pictures drawn within their frame', `${onTime} of ${draws.length} ` +
         `(${(onTime / draws.length * 100).toFixed(1)}%)`, 'at least 99%',
         onTime >= draws.length * 0.99);

  const menuCpu = await cpuWhileWaiting(root, WAIT_SECONDS);
  report(`CPU of all the browser's processes waiting on the menu, ${WAIT_SECONDS} s`,
         `${menuCpu.toFixed(2)}% of a core`, 'at most 1%', menuCpu <= 1);

  // The General page of the Artist's form: the cursor blinks in the first field.
  for (const key of ['Enter', 'Space', 'Enter']) await pressKey(page, key);
  await page.waitForFunction(() => window.omniapp.atRest, {polling: 5, timeout: 30000});
  const fieldCpu = await cpuWhileWaiting(root, WAIT_SECONDS);
  report(`CPU of all the browser's processes on a form field, cursor blinking, ${WAIT_SECONDS} s`,
         `${fieldCpu.toFixed(2)}% of a core`, 'at most 2%', fieldCpu <= 2);

  const memory = await peakMemoryKb(root);
  const heap = await page.metrics();
  // What the same browser costs with a blank page, for comparison (leaving the answers typed).
  page.on('dialog', (dialog) => dialog.accept());
  await page.goto('about:blank');
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const blankCpu = await cpuWhileWaiting(root, WAIT_SECONDS);
  console.log(`     (the browser's processes with a blank page instead: ${blankCpu.toFixed(2)}% ` +
              'of a core)');
  report('peak memory: the page\'s renderer process (VmHWM)',
         `${(memory.renderer / 1024).toFixed(1)} MB (all the browser's processes summed: ` +
         `${(memory.total / 1024).toFixed(0)} MB); the page's JavaScript heap ` +
         `${(heap.JSHeapUsedSize / 1048576).toFixed(1)} MB, the program's memory 16 MB`,
         'reported', true);
} finally {
  await browser.close();
  server.close();
}
process.exit(results.every((met) => met) ? 0 : 1);
