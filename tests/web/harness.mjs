// Shared driving of the browser build: the site server, a headless chromium
// with software WebGL, the page's hooks (window.kitchen, window.kitchenTrace,
// the module's file system), real touches over the DevTools protocol, the
// desktop program for reference frames and traces, and PNG comparison.
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '../..');
export const siteDir = path.resolve(process.env.KITCHEN_WEB_SITE ?? path.join(repo, 'build-web/site'));
export const desktopBinary = path.resolve(
  process.env.KITCHEN_DESKTOP ?? path.join(repo, 'build/bin/kitchen'),
);
const serverScript = path.join(repo, 'tools/serve_site.py');
const chromiumPath = '/usr/bin/chromium';

// The design size: at this viewport and a device pixel ratio of 1, CSS
// pixels are game pixels.
export const DESIGN = { width: 640, height: 1136 };

// Loading the wasm and its data on a busy machine with software GL is slow;
// nothing below is a performance check, only a bound on hanging.
export const LOAD_TIMEOUT = 90_000;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export { sleep };

// --- the site server --------------------------------------------------------------

// Starts tools/serve_site.py on a port it picks itself; resolves once it
// printed its address.
export function startServer(dir = siteDir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [serverScript, '--dir', dir, '--port', '0'], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`server printed no address within 15 s: ${out}${err}`));
    }, 15_000);
    const exited = new Promise((done) => child.once('exit', done));
    child.stderr.on('data', (chunk) => {
      err += chunk;
    });
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const first = out.split('\n');
      if (first.length < 2) return;
      clearTimeout(timer);
      const url = first[0].trim();
      if (!/^http:\/\/127\.0\.0\.1:\d+\/$/.test(url)) {
        child.kill('SIGKILL');
        reject(new Error(`server's first line is not its address: ${JSON.stringify(first[0])}`));
        return;
      }
      resolve({
        url,
        port: Number(new URL(url).port),
        async stop() {
          if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
          await exited;
        },
      });
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`server exited (${code}) before printing its address: ${err}`));
    });
  });
}

// --- the browser ------------------------------------------------------------------

// A headless chromium with a fresh profile of its own, drawing WebGL in software.
export async function launchBrowser() {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'kitchen-web-profile-'));
  const args = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required',
    '--no-first-run',
    '--no-default-browser-check',
    // A headless window counts as hidden to some throttles; the game must
    // keep its frame rate while the tests wait.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: profile,
    args,
    defaultViewport: null,
    protocolTimeout: 300_000,
  });
  return {
    browser,
    profile,
    async close() {
      await browser.close().catch(() => {});
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// A new tab of the given CSS size (device pixel ratio 1, touch screen), with
// its console kept for failure messages.
export async function newTab(browser, { width = DESIGN.width, height = DESIGN.height } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true });
  const cdp = await page.createCDPSession();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push(`page error: ${error.message}`));
  return { page, cdp, log };
}

// The page's URL for a query object: {seed: 1, autoplay: true} -> ?seed=1&autoplay
export function pageUrl(server, query = {}) {
  const parts = Object.entries(query).map(([key, value]) =>
    value === true ? key : `${key}=${encodeURIComponent(value)}`,
  );
  return server.url + (parts.length ? `?${parts.join('&')}` : '');
}

export function logTail(tab, lines = 30) {
  return tab.log.slice(-lines).join('\n');
}

async function waitFor(tab, predicate, arg, timeout, what) {
  try {
    await tab.page.waitForFunction(predicate, { timeout, polling: 100 }, arg);
  } catch (error) {
    throw new Error(`${what}: ${error.message}\n--- page console ---\n${logTail(tab)}`);
  }
}

export async function waitStarted(tab, timeout = LOAD_TIMEOUT) {
  await waitFor(tab, () => window.kitchen?.started === true, undefined, timeout, 'the game never started');
}

// Resolves with the exit code once the run ended (kitchenEnded fired).
export async function waitEnded(tab, timeout = LOAD_TIMEOUT) {
  await waitFor(
    tab,
    () => window.kitchen && window.kitchen.ended !== null && window.kitchen.ended !== undefined,
    undefined,
    timeout,
    'the run never ended',
  );
  return tab.page.evaluate(() => window.kitchen.ended);
}

export async function openGame(tab, server, query, { timeout = LOAD_TIMEOUT } = {}) {
  await tab.page.goto(pageUrl(server, query), { waitUntil: 'load', timeout });
  await waitStarted(tab, timeout);
}

export async function gameTrace(tab) {
  return tab.page.evaluate(() => window.kitchenTrace ?? []);
}

// The trace's scene switches with the story state each one carries. The
// game's trace names the layer "layer" (the page contract's example, "scene").
export function sceneSwitches(trace) {
  return trace
    .filter((line) => line.event === 'scene')
    .map((line) => ({
      change: line.change,
      layer: line.layer ?? line.scene,
      depth: line.depth,
      Level_Index: line.Level_Index,
      Food_Index: line.Food_Index,
      Draw_Index: line.Draw_Index,
      Scroll_Index_Level: line.Scroll_Index_Level,
    }));
}

// Waits until the trace holds a scene switch into `layer`, then returns it.
export async function waitForScene(tab, layer, timeout) {
  await waitFor(
    tab,
    (name) => (window.kitchenTrace ?? []).some((l) => l.event === 'scene' && (l.layer ?? l.scene) === name),
    layer,
    timeout,
    `no switch into ${layer}`,
  );
  return sceneSwitches(await gameTrace(tab)).find((s) => s.layer === layer);
}

export async function framesDrawn(tab) {
  return tab.page.evaluate(() => window.kitchen.module._kitchen_frames_drawn());
}

// Waits until the game drew `count` more frames. Each drawn frame holds at
// least one 1/60 s step, so this waits at least count/60 s of game time,
// however slowly the machine draws.
export async function waitFrames(tab, count, timeout = 120_000) {
  const target = (await framesDrawn(tab)) + count;
  await waitFor(
    tab,
    (n) => window.kitchen.module._kitchen_frames_drawn() >= n,
    target,
    timeout,
    `${count} frames were not drawn`,
  );
}

// A file from the module's file system, or null when it is not there.
export async function readModuleFile(tab, file) {
  const text = await tab.page.evaluate((name) => {
    const fs = window.kitchen.module.FS;
    if (!fs.analyzePath(name).exists) return null;
    const bytes = fs.readFile(name);
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  }, file);
  return text === null ? null : Buffer.from(text, 'base64');
}

// Waits until a file under /data has reached the page's IndexedDB, which is
// where the module's persistent folder keeps it between visits. `contains`
// optionally names text the stored file must hold.
export async function waitPersisted(tab, file, { contains = null, timeout = 20_000 } = {}) {
  await waitFor(
    tab,
    async ({ name, text }) => {
      const mount = '/' + name.split('/')[1];
      const dbs = (await indexedDB.databases()).map((d) => d.name);
      if (!dbs.includes(mount)) return false;
      return new Promise((resolve) => {
        const open = indexedDB.open(mount);
        open.onerror = () => resolve(false);
        open.onsuccess = () => {
          const db = open.result;
          try {
            const store = db
              .transaction(db.objectStoreNames[0], 'readonly')
              .objectStore(db.objectStoreNames[0]);
            const get = store.get(name);
            get.onsuccess = () => {
              db.close();
              const entry = get.result;
              if (!entry || !entry.contents) return resolve(false);
              if (text === null) return resolve(true);
              resolve(new TextDecoder().decode(entry.contents).includes(text));
            };
            get.onerror = () => {
              db.close();
              resolve(false);
            };
          } catch {
            db.close();
            resolve(false);
          }
        };
      });
    },
    { name: file, text: contains },
    timeout,
    `${file} never reached IndexedDB${contains ? ` holding ${JSON.stringify(contains)}` : ''}`,
  );
}

// --- touches ----------------------------------------------------------------------

// A finger's tap at a CSS point, held about as long as a child's.
export async function tap(tab, x, y, holdMs = 100) {
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await sleep(holdMs);
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A finger put down on the first point, moved through the others a frame
// apart and lifted on the last.
export async function drag(tab, points, stepMs = 17) {
  const [first, ...rest] = points;
  await tab.cdp.send('Input.dispatchTouchEvent', {
    type: 'touchStart',
    touchPoints: [{ x: first.x, y: first.y, id: 1 }],
  });
  for (const p of rest) {
    await sleep(stepMs);
    await tab.cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove',
      touchPoints: [{ x: p.x, y: p.y, id: 1 }],
    });
  }
  await sleep(stepMs);
  await tab.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// What the tab shows, as the compositor has it (PNG).
export async function captureScreenshot(tab) {
  const { data } = await tab.cdp.send('Page.captureScreenshot', { format: 'png' });
  return Buffer.from(data, 'base64');
}

// --- the desktop program ----------------------------------------------------------

const run = promisify(execFile);

// Runs the desktop program headless with a data folder of its own (fresh
// unless given) and returns what it wrote: {screenshot, trace, dataDir}.
export async function runDesktop({
  size = '640x1136',
  seed = 1,
  frames,
  args = [],
  dataDir = null,
  screenshot = true,
}) {
  if (!existsSync(desktopBinary)) throw new Error(`no desktop program at ${desktopBinary}`);
  const work = await mkdtemp(path.join(os.tmpdir(), 'kitchen-desktop-'));
  const data = dataDir ?? path.join(work, 'data');
  const shot = path.join(work, 'frame.png');
  const traceFile = path.join(work, 'trace.jsonl');
  const argv = [
    '--headless',
    '--size',
    size,
    '--seed',
    String(seed),
    '--frames',
    String(frames),
    '--data',
    data,
    '--trace',
    traceFile,
    ...args,
  ];
  if (screenshot) argv.push('--screenshot', shot);
  try {
    await run(desktopBinary, argv, { maxBuffer: 64 << 20, timeout: 300_000 });
    const trace = (await readFile(traceFile, 'utf8'))
      .split('\n')
      .filter((line) => line.startsWith('{'))
      .map((line) => JSON.parse(line));
    return { screenshot: screenshot ? await readFile(shot) : null, trace, dataDir: data };
  } finally {
    await rm(shot, { force: true });
    await rm(traceFile, { force: true });
  }
}

// --- pictures ---------------------------------------------------------------------

export function decodePng(buffer) {
  return PNG.sync.read(buffer);
}

// Crops a decoded picture to {x, y, width, height}.
export function crop(image, { x, y, width, height }) {
  const out = new PNG({ width, height });
  for (let row = 0; row < height; ++row) {
    const from = ((y + row) * image.width + x) * 4;
    image.data.copy(out.data, row * width * 4, from, from + width * 4);
  }
  return out;
}

// Per-pixel difference of two equally sized pictures over their colour
// channels: the largest channel difference, the mean over all channels, and
// the share of pixels whose largest channel difference exceeds `loud`.
// Pixels where `mask` is false are left out.
export function difference(a, b, { mask = null, loud = 32 } = {}) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`pictures differ in size: ${a.width}x${a.height} vs ${b.width}x${b.height}`);
  let max = 0;
  let sum = 0;
  let loudPixels = 0;
  let counted = 0;
  for (let i = 0, p = 0; i < a.data.length; i += 4, ++p) {
    if (mask && !mask[p]) continue;
    let pixelMax = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.data[i + c] - b.data[i + c]);
      sum += d;
      if (d > pixelMax) pixelMax = d;
    }
    if (pixelMax > max) max = pixelMax;
    if (pixelMax > loud) ++loudPixels;
    ++counted;
  }
  return {
    max,
    mean: counted ? sum / (counted * 3) : 0,
    loudShare: counted ? loudPixels / counted : 0,
    counted,
  };
}

// True where all given pictures agree within `quiet` on every colour channel:
// the parts of a scene that do not move between those frames.
export function stillMask(frames, quiet = 8) {
  const [first, ...rest] = frames;
  const mask = new Uint8Array(first.width * first.height).fill(1);
  for (const other of rest) {
    for (let i = 0, p = 0; i < first.data.length; i += 4, ++p) {
      if (!mask[p]) continue;
      for (let c = 0; c < 3; ++c)
        if (Math.abs(first.data[i + c] - other.data[i + c]) > quiet) {
          mask[p] = 0;
          break;
        }
    }
  }
  return mask;
}

// Mean brightness (0..255) of a picture or of a region of it.
export function meanLevel(image) {
  let sum = 0;
  for (let i = 0; i < image.data.length; i += 4) sum += image.data[i] + image.data[i + 1] + image.data[i + 2];
  return sum / ((image.data.length / 4) * 3);
}

// The two builds rasterise with different software GL drivers (the desktop's
// Mesa, the browser's SwiftShader). They agree on every sprite's place and
// picture but round texture filtering and edge coverage differently. The
// menu at the design size measures a mean of 0.07-0.10 levels apart, with at
// most 0.02 % of its pixels off by more than 32 levels, on seams of scaled
// or rotated sprites (a single pixel up to 174 levels). A sprite out of
// place, a wrong picture or a missing one lights up whole areas instead: the
// egg bowl alone covers 1 % of the frame. So the mean may reach 0.5 levels
// and 0.1 % of the pixels may be loud, five times what was measured.
export const FRAME_TOLERANCE = { mean: 0.5, loudShare: 0.001 };

// Asserts that a browser frame is the desktop's within FRAME_TOLERANCE,
// printing how far apart they are.
export function assertSameFrame(actual, expected, what, options = {}) {
  const d = difference(actual, expected, options);
  const summary = `${what}: ${formatDifference(d)}`;
  console.log(summary);
  assert.ok(
    d.mean <= FRAME_TOLERANCE.mean && d.loudShare <= FRAME_TOLERANCE.loudShare,
    `${summary} exceeds a mean of ${FRAME_TOLERANCE.mean} or a loud share of ${FRAME_TOLERANCE.loudShare * 100} %`,
  );
  return d;
}

export function formatDifference(d) {
  return `max ${d.max}, mean ${d.mean.toFixed(3)}, ${(d.loudShare * 100).toFixed(3)} % of pixels off by more than the loud level (${d.counted} pixels compared)`;
}

// --- one test file's shared set-up -------------------------------------------------

// Server and browser for a test file; each test opens its own tab.
export async function setUp() {
  if (!existsSync(path.join(siteDir, 'index.html')))
    throw new Error(`no site at ${siteDir} (index.html is missing): build it with scripts/build-web`);
  const server = await startServer();
  const chromium = await launchBrowser();
  return {
    server,
    chromium,
    async tab(size) {
      return newTab(chromium.browser, size);
    },
    async tearDown() {
      await chromium.close();
      await server.stop();
    },
  };
}

// A live tab is caught at an unknown moment of the menu's animations, so it
// is compared with the desktop only where both hold still: across the
// desktop's frames at two steps (2.5 s and 4.4 s: the knife resting and
// rocking, the play button pulsing and turning, the juice maker's 0.2 s
// press at other phases) and across a series of the tab's own screenshots.
export const MENU_STILL_STEPS = [150, 263];

// The desktop's frames at the given steps and the mask of the pixels that
// stay put across them.
export async function desktopStillFrames({ size, steps = MENU_STILL_STEPS, seed = 1, args = [] }) {
  const runs = await Promise.all(steps.map((frames) => runDesktop({ size, seed, frames, args })));
  const frames = runs.map((r) => decodePng(r.screenshot));
  return { frames, mask: stillMask(frames) };
}

// Screenshots of the tab at uneven gaps over about three seconds, cropped to
// `region` if given, and the mask of the pixels that stay put across them.
export async function tabStillShots(tab, { region = null, gapsMs = [530, 680, 470, 810, 590] } = {}) {
  const shots = [];
  for (const gap of [0, ...gapsMs]) {
    await sleep(gap);
    const shot = decodePng(await captureScreenshot(tab));
    shots.push(region ? crop(shot, region) : shot);
  }
  return { shots, mask: stillMask(shots) };
}

// Pixels set in every mask.
export function bothStill(...masks) {
  const out = new Uint8Array(masks[0].length);
  for (let p = 0; p < out.length; ++p) out[p] = masks.every((m) => m[p]) ? 1 : 0;
  return out;
}

export function maskShare(mask) {
  let on = 0;
  for (const m of mask) on += m;
  return on / mask.length;
}

// --- pictures of different sizes -------------------------------------------------

// Pictures of one frame at two sizes are compared in blocks: the design frame
// cut into 16 px squares, and any other size cut into as many.
export function designGrid(block = 16) {
  return { columns: Math.floor(DESIGN.width / block), rows: Math.floor(DESIGN.height / block) };
}

function blockBounds(size, count, index) {
  return [Math.floor((index * size) / count), Math.floor(((index + 1) * size) / count)];
}

// The mean colour of every block of a picture, row by row.
function blockMeans(image, { columns, rows }) {
  const means = new Float64Array(columns * rows * 3);
  for (let r = 0; r < rows; ++r) {
    const [y0, y1] = blockBounds(image.height, rows, r);
    for (let c = 0; c < columns; ++c) {
      const [x0, x1] = blockBounds(image.width, columns, c);
      const sums = [0, 0, 0];
      for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x) {
          const i = (y * image.width + x) * 4;
          for (let k = 0; k < 3; ++k) sums[k] += image.data[i + k];
        }
      const n = (y1 - y0) * (x1 - x0);
      for (let k = 0; k < 3; ++k) means[(r * columns + c) * 3 + k] = sums[k] / n;
    }
  }
  return means;
}

// A block holds still where every pixel of it does.
export function gridStill(mask, width, height, { columns, rows }) {
  const out = new Uint8Array(columns * rows);
  for (let r = 0; r < rows; ++r) {
    const [y0, y1] = blockBounds(height, rows, r);
    for (let c = 0; c < columns; ++c) {
      const [x0, x1] = blockBounds(width, columns, c);
      let still = 1;
      for (let y = y0; y < y1 && still; ++y)
        for (let x = x0; x < x1; ++x)
          if (!mask[y * width + x]) {
            still = 0;
            break;
          }
      out[r * columns + c] = still;
    }
  }
  return out;
}

// The difference of two pictures of one frame at any two sizes, block by
// block (as difference() reports it, with blocks for pixels); a block is
// loud when a channel's mean differs by more than `loud`.
export function gridDifference(a, b, grid, mask = null, loud = 24) {
  const ma = blockMeans(a, grid);
  const mb = blockMeans(b, grid);
  let max = 0;
  let sum = 0;
  let loudBlocks = 0;
  let counted = 0;
  for (let p = 0; p < grid.columns * grid.rows; ++p) {
    if (mask && !mask[p]) continue;
    let blockMax = 0;
    for (let k = 0; k < 3; ++k) {
      const d = Math.abs(ma[p * 3 + k] - mb[p * 3 + k]);
      sum += d;
      blockMax = Math.max(blockMax, d);
    }
    max = Math.max(max, blockMax);
    if (blockMax > loud) ++loudBlocks;
    ++counted;
  }
  return {
    max: Math.round(max),
    mean: counted ? sum / (counted * 3) : 0,
    loudShare: counted ? loudBlocks / counted : 0,
    counted,
  };
}
