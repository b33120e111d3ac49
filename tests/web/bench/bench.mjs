// The web build's benchmark, run by scripts/bench-web: prints one table of
// frame rates against a page that only clears a WebGL2 canvas, the game's
// own work per frame, start-up times and the bytes of a first visit, each
// against its target. It measures and prints; it is not a test.
import { cp, mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import * as web from '../harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const SIZES = [
  [640, 1136],
  [1080, 2400],
  [1536, 2048],
];
const WINDOW_MS = Number(process.env.KITCHEN_BENCH_WINDOW_MS ?? 5000);
// The frame rate is counted in three windows one after another; the table
// shows their median and all three, since a software renderer near its limit
// swings between 30 and 60 frames per second.
const WINDOWS = 3;
// Frames drawn before counting: the menu's entrance is over after 0.6 s.
const SETTLE_FRAMES = 120;
const STATS_STEPS = 600;
const COLD_RUNS = 3;
// Scenes whose picture stands still once they settled: the browser's CPU
// there, drawing only what changed against drawing whole frames, counted
// after their opening and before their idle hint comes (6 s without a touch).
const STILL_SCENES = ['drawing', 'match-shadow'];
const STILL_SETTLE_MS = 2500;
const STILL_WINDOW_MS = 3000;
const CLOCK_TICKS = 100; // of /proc/PID/stat's utime and stime
const WARM_RUNS = 3;

const TARGETS = {
  ratio: 0.8,
  workMs: 2,
  firstFrameMs: 2000,
  firstVisitBytes: 8 * 1024 * 1024,
  warmMs: 1000,
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

// The site and the clear page side by side, served by the site's own server
// from a copy, so the site folder stays as the build made it. The copy keeps
// the files' times: the server sends a .gz twin only when it is not older
// than its original.
async function benchSite() {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'kitchen-bench-site-'));
  await cp(web.siteDir, dir, { recursive: true, preserveTimestamps: true });
  await cp(path.join(here, 'clear.html'), path.join(dir, 'bench-clear.html'));
  return dir;
}

// Frames per second over WINDOWS consecutive windows of WINDOW_MS each,
// counted by `frames()` in the tab.
async function frameRates(tab, frames) {
  const rates = [];
  for (let i = 0; i < WINDOWS; ++i) {
    const start = await tab.page.evaluate(frames);
    const began = Date.now();
    await web.sleep(WINDOW_MS);
    const drawn = (await tab.page.evaluate(frames)) - start;
    rates.push(drawn / ((Date.now() - began) / 1000));
  }
  return rates;
}

async function gameFrameRates(browser, server, [width, height]) {
  const tab = await web.newTab(browser, { width, height });
  await web.openGame(tab, server, { size: `${width}x${height}`, seed: 1 });
  await web.waitFrames(tab, SETTLE_FRAMES);
  const rates = await frameRates(tab, () => window.kitchen.module._kitchen_frames_drawn());
  await tab.page.close();
  return rates;
}

async function clearFrameRates(browser, server, [width, height]) {
  const tab = await web.newTab(browser, { width, height });
  await tab.page.goto(`${server.url}bench-clear.html?size=${width}x${height}`, { waitUntil: 'load' });
  const ready = await tab.page.evaluate(() => window.clearPage.ready);
  if (!ready) throw new Error('the clear page got no WebGL2 context');
  // As long a settling as the game's 120 frames at 60 per second.
  await web.sleep(2000);
  const rates = await frameRates(tab, () => window.clearPage.frames);
  await tab.page.close();
  return rates;
}

// The game's --stats table after a run on the menu: the update and draw
// columns (p50/p95/max in ms) of the scene with the most frames.
export function parseStats(text) {
  const lines = text.split('\n');
  const heading = lines[0];
  const updateAt = heading.indexOf('update ms');
  const drawAt = heading.indexOf('draw ms');
  if (updateAt < 0 || drawAt < 0) throw new Error(`no update/draw columns in the stats table:\n${text}`);
  const triple = (cell) => {
    const parts = cell.trim().split(/\s+/)[0].split('/').map(Number);
    if (parts.length !== 3 || parts.some(Number.isNaN)) throw new Error(`not a p50/p95/max cell: ${cell}`);
    return { p50: parts[0], p95: parts[1], max: parts[2] };
  };
  let best = null;
  for (const line of lines.slice(1)) {
    const cells = line.trim().split(/\s+/);
    if (cells.length < 4 || !/^\d+$/.test(cells[1])) continue;
    const row = {
      scene: cells[0],
      frames: Number(cells[1]),
      update: triple(cells[2]),
      draw: triple(cells[3]),
    };
    if (!best || row.frames > best.frames) best = row;
  }
  if (!best) throw new Error(`no scene row in the stats table:\n${text}`);
  return best;
}

async function workPerFrame(browser, server, [width, height]) {
  const tab = await web.newTab(browser, { width, height });
  await web.openGame(tab, server, {
    size: `${width}x${height}`,
    seed: 1,
    frames: STATS_STEPS,
    stats: 'stats.txt',
    noleave: true,
  });
  await web.waitEnded(tab, 180_000);
  const table = await web.readModuleFile(tab, '/stats.txt');
  await tab.page.close();
  if (!table) throw new Error('the game wrote no /stats.txt');
  return parseStats(table.toString('utf8'));
}

// CPU seconds used so far by the browser and every process under it (the
// GPU process draws the software WebGL).
async function browserCpuSeconds(rootPid) {
  const parents = new Map();
  const ticks = new Map();
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = await readFile(`/proc/${name}/stat`, 'utf8').catch(() => null);
    if (!stat) continue;
    // Fields after the command's closing parenthesis: state is field 3.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(name), Number(fields[1]));
    ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
  }
  const under = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) if (at === rootPid) return true;
    return false;
  };
  let total = 0;
  for (const [pid, used] of ticks) if (under(pid)) total += used;
  return total / CLOCK_TICKS;
}

// The browser's CPU per second on a scene left alone after it settled.
async function stillSceneCpu(server, start, redraw, [width, height]) {
  const chromium = await web.launchBrowser();
  try {
    const tab = await web.newTab(chromium.browser, { width, height });
    await web.openGame(tab, server, { size: `${width}x${height}`, seed: 1, start, redraw });
    await web.sleep(STILL_SETTLE_MS);
    const pid = chromium.browser.process().pid;
    const before = await browserCpuSeconds(pid);
    await web.sleep(STILL_WINDOW_MS);
    return ((await browserCpuSeconds(pid)) - before) / (STILL_WINDOW_MS / 1000);
  } finally {
    await chromium.close();
  }
}

// Every response's encodedDataLength, from the page and from its service
// worker. The worker is caught as it starts, before it fetches anything.
async function countBytes(browser, cdp) {
  const counted = { page: 0, worker: 0, requests: 0 };
  cdp.on('Network.loadingFinished', (event) => {
    counted.page += event.encodedDataLength;
    counted.requests += 1;
  });
  await cdp.send('Network.enable');
  const root = await browser.target().createCDPSession();
  root.on('Target.attachedToTarget', async ({ sessionId, targetInfo, waitingForDebugger }) => {
    const session = root.connection().session(sessionId);
    if (!session) return;
    if (targetInfo.type === 'service_worker') {
      session.on('Network.loadingFinished', (event) => {
        counted.worker += event.encodedDataLength;
        counted.requests += 1;
      });
      await session.send('Network.enable').catch(() => {});
    }
    if (waitingForDebugger) await session.send('Runtime.runIfWaitingForDebugger').catch(() => {});
  });
  await root.send('Target.setAutoAttach', {
    autoAttach: true,
    waitForDebuggerOnStart: true,
    flatten: true,
    filter: [{ type: 'service_worker' }],
  });
  return { counted, root };
}

async function workerActive(tab) {
  await tab.page.waitForFunction(
    async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
    { timeout: 120_000, polling: 250 },
  );
}

// A first visit with a fresh profile: the first frame, the bytes it took
// (the worker's caching included), then reloads with the worker warm.
async function visit(server, withReloads) {
  const chromium = await web.launchBrowser();
  try {
    const tab = await web.newTab(chromium.browser);
    const { counted, root } = await countBytes(chromium.browser, tab.cdp);
    await web.openGame(tab, server, {});
    const firstFrameMs = await tab.page.evaluate(() => window.kitchen.firstFrameMs);
    await workerActive(tab);
    await web.sleep(1000); // the worker's last writes and any late fetch
    const bytes = counted.page + counted.worker;
    const page = counted.page;
    const warm = [];
    if (withReloads) {
      for (let i = 0; i < WARM_RUNS; ++i) {
        await tab.page.reload({ waitUntil: 'load' });
        await web.waitStarted(tab);
        warm.push(await tab.page.evaluate(() => window.kitchen.firstFrameMs));
      }
    }
    const controlled = await tab.page.evaluate(() => navigator.serviceWorker.controller !== null);
    await root.detach().catch(() => {});
    return { firstFrameMs, bytes, page, worker: bytes - page, requests: counted.requests, warm, controlled };
  } finally {
    await chromium.close();
  }
}

function row(metric, size, measured, target, pass) {
  return { metric, size, measured, target, result: pass === null ? '-' : pass ? 'pass' : 'FAIL' };
}

function printTable(rows) {
  const columns = ['metric', 'size', 'measured', 'target', 'result'];
  const widths = columns.map((c) => Math.max(c.length, ...rows.map((r) => String(r[c]).length)));
  const line = (r) =>
    columns
      .map((c, i) => String(r[c]).padEnd(widths[i]))
      .join('  ')
      .trimEnd();
  console.log(line(Object.fromEntries(columns.map((c) => [c, c]))));
  console.log(widths.map((w) => '-'.repeat(w)).join('  '));
  for (const r of rows) console.log(line(r));
}

async function main() {
  const started = Date.now();
  const dir = await benchSite();
  const server = await web.startServer(dir);
  const rows = [];
  try {
    const chromium = await web.launchBrowser();
    try {
      // Warm the browser's HTTP cache and compile cache once, so the first
      // size is not charged for the download.
      const warmUp = await web.newTab(chromium.browser);
      await web.openGame(warmUp, server, { size: '640x1136' });
      await warmUp.page.close();
      for (const size of SIZES) {
        const label = `${size[0]}x${size[1]}`;
        console.error(`bench-web: ${label}`);
        const gameRates = await gameFrameRates(chromium.browser, server, size);
        const clearRates = await clearFrameRates(chromium.browser, server, size);
        const game = median(gameRates);
        const clear = median(clearRates);
        const ratio = game / clear;
        const listed = (rates) => rates.map((r) => r.toFixed(1)).join(', ');
        rows.push(
          row(
            `frame rate: game (${listed(gameRates)}) / clear page (${listed(clearRates)}), medians`,
            label,
            `${game.toFixed(1)} / ${clear.toFixed(1)} = ${ratio.toFixed(2)}`,
            `>= ${TARGETS.ratio}`,
            ratio >= TARGETS.ratio,
          ),
        );
        const work = await workPerFrame(chromium.browser, server, size);
        const p50 = work.update.p50 + work.draw.p50;
        rows.push(
          row(
            `wasm work per frame, p50 update + draw (${work.scene}, ${work.frames} frames)`,
            label,
            `${work.update.p50.toFixed(2)} + ${work.draw.p50.toFixed(2)} = ${p50.toFixed(2)} ms (p95 ${work.update.p95.toFixed(2)} + ${work.draw.p95.toFixed(2)})`,
            `<= ${TARGETS.workMs} ms`,
            p50 <= TARGETS.workMs,
          ),
        );
      }
    } finally {
      await chromium.close();
    }

    for (const start of STILL_SCENES) {
      console.error(`bench-web: ${start} left alone`);
      const size = [1080, 2400];
      const full = await stillSceneCpu(server, start, 'full', size);
      const damage = await stillSceneCpu(server, start, 'damage', size);
      rows.push(
        row(
          `browser CPU on ${start} left alone, damage / full (CPU s per s, all processes)`,
          '1080x2400',
          `${damage.toFixed(2)} / ${full.toFixed(2)} = ${(damage / full).toFixed(2)}`,
          '-',
          null,
        ),
      );
    }

    console.error('bench-web: first visits');
    const visits = [];
    for (let i = 0; i < COLD_RUNS; ++i) visits.push(await visit(server, i === 0));
    const cold = visits.map((v) => v.firstFrameMs);
    const coldMedian = median(cold);
    rows.push(
      row(
        `first frame, first visit (median of ${COLD_RUNS}: ${cold.map((t) => t.toFixed(0)).join(', ')} ms)`,
        '640x1136',
        `${coldMedian.toFixed(0)} ms`,
        `<= ${TARGETS.firstFrameMs} ms`,
        coldMedian <= TARGETS.firstFrameMs,
      ),
    );
    const first = visits[0];
    rows.push(
      row(
        `bytes of a first visit (page ${mb(first.page)} + worker ${mb(first.worker)}, ${first.requests} responses)`,
        '640x1136',
        mb(first.bytes),
        `<= ${mb(TARGETS.firstVisitBytes)}`,
        first.bytes <= TARGETS.firstVisitBytes,
      ),
    );
    const warmMedian = median(first.warm);
    rows.push(
      row(
        `warm reload to first frame, worker ${first.controlled ? 'controlling' : 'NOT controlling'} (median of ${WARM_RUNS}: ${first.warm.map((t) => t.toFixed(0)).join(', ')} ms)`,
        '640x1136',
        `${warmMedian.toFixed(0)} ms`,
        `<= ${TARGETS.warmMs} ms`,
        warmMedian <= TARGETS.warmMs && first.controlled,
      ),
    );
  } finally {
    await server.stop();
    await rm(dir, { recursive: true, force: true });
  }
  printTable(rows);
  console.log(
    `(frame rates in ${WINDOWS} windows of ${WINDOW_MS / 1000} s; headless chromium, SwiftShader WebGL, ${os.cpus().length} cores; ${((Date.now() - started) / 1000).toFixed(0)} s in all)`,
  );
  return rows.every((r) => r.result !== 'FAIL');
}

function mb(bytes) {
  return `${(bytes / (1024 * 1024)).toFixed(2)} MB`;
}

await main();
