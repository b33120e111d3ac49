// The built-in player plays the story in the browser by real touches, scene
// after scene, as it does in the desktop build.
//
// CI plays the opening: the menu, the level list and the first three
// hand-offs of the story chain after them. The whole story to the drawing
// phone takes over four minutes of game time and runs only with
// KITCHEN_WEB_LONG=1, e.g.
//     KITCHEN_WEB_LONG=1 node --test tests/web/story.test.mjs
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import * as web from './harness.mjs';

const long = process.env.KITCHEN_WEB_LONG === '1';

// On the desktop the player reaches MatchAndShadow, the third scene after
// the menu, at step 824 and VegCuttingScreen at 1996; 2100 steps reach both.
const OPENING_STEPS = 2100;
// The desktop reaches the drawing phone at step 15373.
const WHOLE_STORY_STEPS = 16000;

let site;
before(async () => {
  site = await web.setUp();
});
after(async () => {
  await site?.tearDown();
});

async function desktopStory(frames) {
  const run = await web.runDesktop({ frames, args: ['--autoplay'], screenshot: false });
  return web.sceneSwitches(run.trace);
}

test(
  'autoplay from the main menu plays the opening of the story as the desktop does',
  { timeout: 300_000 },
  async () => {
    const expected = desktopStory(OPENING_STEPS);
    const tab = await site.tab();
    await web.openGame(tab, site.server, {
      autoplay: true,
      size: '640x1136',
      seed: 1,
      frames: OPENING_STEPS,
      noleave: true,
    });
    // Real time: 35 s of steps, more where the machine cannot keep up.
    assert.equal(await web.waitEnded(tab, 240_000), 0);
    const switches = web.sceneSwitches(await web.gameTrace(tab));
    const desktop = await expected;
    assert.deepEqual(
      desktop.slice(0, 5).map((s) => s.layer),
      ['MainMenu', 'LevelScreen', 'CollectToolScreen', 'MatchAndShadow', 'VegCuttingScreen'],
    );
    assert.ok(
      switches.length >= 5,
      `the first three hand-offs after the level list were reached: ${JSON.stringify(switches.map((s) => s.layer))}`,
    );
    assert.deepEqual(switches, desktop, 'the same scenes in the same order with the same story state');
    await tab.page.close();
  },
);

test(
  'autoplay plays the whole story to the drawing phone',
  { skip: !long && 'set KITCHEN_WEB_LONG=1', timeout: 1_500_000 },
  async () => {
    const expected = desktopStory(WHOLE_STORY_STEPS);
    const tab = await site.tab();
    await web.openGame(tab, site.server, { autoplay: true, size: '640x1136', seed: 1, noleave: true });
    await web.waitForScene(tab, 'Drawing_Screen', 1_200_000);
    const switches = web.sceneSwitches(await web.gameTrace(tab));
    const desktop = await expected;
    assert.equal(desktop.at(-1).layer, 'Drawing_Screen');
    assert.deepEqual(switches, desktop);
    await tab.page.close();
  },
);
