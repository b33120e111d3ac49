// What the browser draws matches what the desktop build draws: the main
// menu at the design size step for step, and the layout after the window is
// resized to a tall phone and to a wide screen.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import * as web from './harness.mjs';

// Steps 1/60 s apart: at 120 (2 s) the menu's entrance is over (the title
// and the buttons slide in during the first 0.6 s).
const MENU_STEPS = 120;

let site;
before(async () => {
  site = await web.setUp();
});
after(async () => {
  await site?.tearDown();
});

test(
  'the main menu at 640x1136, seed 1, equals the desktop frame at the same step',
  { timeout: 180_000 },
  async () => {
    const tab = await site.tab();
    await web.openGame(tab, site.server, {
      size: '640x1136',
      seed: 1,
      frames: MENU_STEPS,
      screenshot: 'menu.png',
      noleave: true,
    });
    assert.equal(await web.waitEnded(tab), 0, 'the run ends with exit code 0');
    const browserPng = await web.readModuleFile(tab, '/menu.png');
    assert.ok(browserPng, 'the game wrote /menu.png into its file system');
    const desktop = await web.runDesktop({ size: '640x1136', seed: 1, frames: MENU_STEPS });
    const browserFrame = web.decodePng(browserPng);
    assert.equal(`${browserFrame.width}x${browserFrame.height}`, '640x1136');
    web.assertSameFrame(browserFrame, web.decodePng(desktop.screenshot), 'menu frame vs desktop');
    await tab.page.close();
  },
);

// A scene keeps the frame it was laid out for: after a resize the game shows
// that frame whole, scaled to fit the new window, with black bars where the
// shapes differ (beside it on a wide window, above and below on a taller
// one). Nothing is squashed: scaled back to the design size, the frame is
// the desktop's menu at 640x1136 where both hold still.
const RESIZES = [
  { width: 1080, height: 2400 },
  { width: 1920, height: 1080 },
];

// The design frame scaled to fit the window and centred in it.
function fittedFrame(width, height) {
  const scale = Math.min(width / web.DESIGN.width, height / web.DESIGN.height);
  const w = Math.round(web.DESIGN.width * scale);
  const h = Math.round(web.DESIGN.height * scale);
  return { x: Math.round((width - w) / 2), y: Math.round((height - h) / 2), width: w, height: h };
}

describe('a resize from 640x1136 keeps the layout rules', () => {
  for (const { width, height } of RESIZES) {
    test(`to ${width}x${height}`, { timeout: 240_000 }, async () => {
      const reference = web.desktopStillFrames({ size: '640x1136' });
      const frame = fittedFrame(width, height);
      const tab = await site.tab();
      // No size in the query: the page sizes the game to its canvas and
      // tells it of every change.
      await web.openGame(tab, site.server, { seed: 1 });
      await web.waitFrames(tab, 60);
      await tab.page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true });
      await tab.page.waitForFunction(
        (w, h) => {
          const c = document.getElementById('canvas');
          return c.width === w && c.height === h;
        },
        { timeout: 30_000 },
        width,
        height,
      );
      await web.waitFrames(tab, 150);
      const shot = web.decodePng(await web.captureScreenshot(tab));
      assert.equal(`${shot.width}x${shot.height}`, `${width}x${height}`, 'the screenshot covers the window');

      // The frame reaches its edges (one pixel in, clear of rounding) ...
      const inset = 2;
      const edges = {
        'left column': { x: frame.x + inset, y: frame.y, width: 1, height: frame.height },
        'right column': { x: frame.x + frame.width - 1 - inset, y: frame.y, width: 1, height: frame.height },
        'top row': { x: frame.x, y: frame.y + inset, width: frame.width, height: 1 },
        'bottom row': { x: frame.x, y: frame.y + frame.height - 1 - inset, width: frame.width, height: 1 },
      };
      for (const [name, edge] of Object.entries(edges)) {
        const level = web.meanLevel(web.crop(shot, edge));
        assert.ok(level > 40, `the game draws its frame's ${name} (mean level ${level.toFixed(1)})`);
      }
      // ... and only black bars lie outside it.
      const bars = [
        { x: 0, y: 0, width: frame.x - inset, height },
        { x: frame.x + frame.width + inset, y: 0, width: width - frame.x - frame.width - inset, height },
        { x: 0, y: 0, width, height: frame.y - inset },
        { x: 0, y: frame.y + frame.height + inset, width, height: height - frame.y - frame.height - inset },
      ].filter((bar) => bar.width > 0 && bar.height > 0);
      assert.ok(bars.length > 0, "the window is not the frame's shape, so bars show");
      for (const bar of bars) {
        const d = web.difference(web.crop(shot, bar), blank(bar.width, bar.height));
        assert.ok(
          d.max <= 4,
          `the bar at ${bar.x},${bar.y} ${bar.width}x${bar.height} is black (brightest ${d.max})`,
        );
      }

      const live = await web.tabStillShots(tab, { region: frame });
      const desktop = await reference;
      const grid = web.designGrid();
      const mask = web.bothStill(
        web.gridStill(live.mask, frame.width, frame.height, grid),
        web.gridStill(desktop.mask, web.DESIGN.width, web.DESIGN.height, grid),
      );
      const still = web.maskShare(mask);
      assert.ok(still > 0.5, `most of the menu holds still (${(still * 100).toFixed(1)} % of its blocks)`);
      const d = web.gridDifference(live.shots[0], desktop.frames[0], grid, mask);
      console.log(
        `${width}x${height} frame vs the desktop's design frame: ${d.counted} still 16 px blocks, mean ${d.mean.toFixed(2)}, max ${d.max} levels apart`,
      );
      assert.ok(d.mean <= 2 && d.loudShare <= 0.01, 'the scaled frame is the design frame');
      await tab.page.close();
    });
  }
});

function blank(width, height) {
  const data = Buffer.alloc(width * height * 4);
  return { width, height, data };
}
