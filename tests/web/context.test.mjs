// A lost WebGL context (the browser reclaiming the GPU, a driver reset) comes
// back with the scene and all its pictures.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import * as web from './harness.mjs';

let site;
before(async () => {
  site = await web.setUp();
});
after(async () => {
  await site?.tearDown();
});

test(
  'the menu draws again with its pictures after the context is lost and restored',
  { timeout: 240_000 },
  async () => {
    // The menu moves on meanwhile: it is compared where it holds still.
    const reference = web.desktopStillFrames({ size: '640x1136' });
    const tab = await site.tab();
    await web.openGame(tab, site.server, { size: '640x1136', seed: 1 });
    await web.waitFrames(tab, 120);
    const beforeLoss = await web.tabStillShots(tab);

    const lost = await tab.page.evaluate(async () => {
      const canvas = document.getElementById('canvas');
      // The game's own context: asking the canvas again hands back the same one.
      const gl = canvas.getContext('webgl2');
      const lose = gl && gl.getExtension('WEBGL_lose_context');
      if (!lose) return 'no WEBGL_lose_context on the game context';
      window.testContextLoss = lose;
      const event = new Promise((resolve) =>
        canvas.addEventListener('webglcontextlost', resolve, { once: true }),
      );
      lose.loseContext();
      const timeout = new Promise((resolve) => setTimeout(() => resolve('timeout'), 10_000));
      if ((await Promise.race([event, timeout])) === 'timeout') return 'no webglcontextlost event';
      return gl.isContextLost() ? 'lost' : 'not lost';
    });
    assert.equal(lost, 'lost');
    await web.sleep(500); // a while without a context, as after a real loss

    const restored = await tab.page.evaluate(async () => {
      const canvas = document.getElementById('canvas');
      const event = new Promise((resolve) =>
        canvas.addEventListener('webglcontextrestored', resolve, { once: true }),
      );
      try {
        window.testContextLoss.restoreContext();
      } catch (error) {
        return `restoreContext refused: ${error.message}`;
      }
      const timeout = new Promise((resolve) => setTimeout(() => resolve('timeout'), 10_000));
      if ((await Promise.race([event, timeout])) === 'timeout')
        return 'no webglcontextrestored event (the game must call preventDefault on webglcontextlost)';
      return canvas.getContext('webgl2').isContextLost() ? 'still lost' : 'restored';
    });
    assert.equal(restored, 'restored');
    await web.waitFrames(tab, 120);
    const afterRestore = await web.tabStillShots(tab);

    const desktop = await reference;
    const level = web.meanLevel(afterRestore.shots[0]);
    assert.ok(level > 60, `the restored menu is not black (mean level ${level.toFixed(1)})`);
    const mask = web.bothStill(beforeLoss.mask, afterRestore.mask, desktop.mask);
    const still = web.maskShare(mask);
    assert.ok(still > 0.5, `most of the menu holds still (${(still * 100).toFixed(1)} %)`);
    const expected = desktop.frames[0];
    web.assertSameFrame(beforeLoss.shots[0], expected, 'before the loss vs desktop (still pixels)', { mask });
    web.assertSameFrame(afterRestore.shots[0], expected, 'after the restore vs desktop (still pixels)', {
      mask,
    });
    web.assertSameFrame(
      afterRestore.shots[0],
      beforeLoss.shots[0],
      'after the restore vs before the loss (still pixels)',
      { mask },
    );
    await tab.page.close();
  },
);
