// Real touches reach the game: a finger on the play button opens the level
// list, and a finger on one of its entries opens that entry's scene, as the
// same touches do in the desktop build.
import assert from 'node:assert/strict';
import { writeFile, mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import * as web from './harness.mjs';

// Page points at the design size (CSS px = game px, y down). The play button
// sits at game (320, 605) on the menu. The level list's entries sit in two
// columns 300 apart, rows 210 apart, once its first glide has carried it to
// the top: the autoplay player's own taps land on (167.5, 224) for the first.
const PLAY = { x: 320, y: 531 };
const ENTRIES = [
  { entry: 1, at: { x: 167.5, y: 224 }, layer: 'CollectToolScreen' },
  { entry: 4, at: { x: 467.5, y: 434 }, layer: 'FruitCuttingScreen' },
  { entry: 7, at: { x: 167.5, y: 854 }, layer: 'Eat_FoodScreen', levelIndex: 4 }, // toast
];
// The list glides for 3 s after a 0.25 s wait on its first showing, and
// takes touches again only then; 230 steps leave a margin.
const GLIDE_STEPS = 230;

let site;
before(async () => {
  site = await web.setUp();
});
after(async () => {
  await site?.tearDown();
});

// The same two taps given to the desktop program as a replay: its scene
// switches are what the browser's must be.
async function desktopSwitches(entryAt) {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'kitchen-taps-'));
  const script = path.join(dir, 'taps.txt');
  await writeFile(
    script,
    [
      `1.0 down ${PLAY.x} ${PLAY.y}`,
      `1.1 up ${PLAY.x} ${PLAY.y}`,
      `6.0 down ${entryAt.x} ${entryAt.y}`,
      `6.1 up ${entryAt.x} ${entryAt.y}`,
      '',
    ].join('\n'),
  );
  try {
    const run = await web.runDesktop({ frames: 420, args: ['--replay', script], screenshot: false });
    return web.sceneSwitches(run.trace);
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

describe('a touch on play, then on an entry of the level list', () => {
  for (const { entry, at, layer, levelIndex } of ENTRIES) {
    test(`entry ${entry} opens ${layer}`, { timeout: 180_000 }, async () => {
      const expected = desktopSwitches(at);
      const tab = await site.tab();
      await web.openGame(tab, site.server, { size: '640x1136', seed: 1 });
      await web.waitFrames(tab, 60); // the loading screen has faded
      await web.tap(tab, PLAY.x, PLAY.y);
      const list = await web.waitForScene(tab, 'LevelScreen', 30_000);
      assert.equal(list.change, 'replace', 'the level list replaces the menu');
      await web.waitFrames(tab, GLIDE_STEPS);
      await web.tap(tab, at.x, at.y);
      await web.waitForScene(tab, layer, 30_000);
      await web.waitFrames(tab, 30); // nothing else opens after it

      const switches = web.sceneSwitches(await web.gameTrace(tab));
      const desktop = await expected;
      assert.deepEqual(
        desktop.map((s) => s.layer),
        ['MainMenu', 'LevelScreen', layer],
        'the desktop opens the same scene from these points (the points are right)',
      );
      assert.deepEqual(switches, desktop, 'the browser switched scenes as the desktop did');
      if (levelIndex) assert.equal(switches.at(-1).Level_Index, levelIndex);
      await tab.page.close();
    });
  }
});
