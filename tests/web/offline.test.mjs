// After one visit the game loads and plays with the server gone: the
// service worker serves the page, the game and its data.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import * as web from './harness.mjs';

const QUERY = { size: '640x1136', seed: 1, frames: 120, screenshot: 'menu.png', noleave: true };

let server;
let chromium;
before(async () => {
  server = await web.startServer();
  chromium = await web.launchBrowser();
});
after(async () => {
  await chromium?.close();
  await server?.stop();
});

test(
  'a reload with the server stopped starts the game and draws the menu',
  { timeout: 240_000 },
  async () => {
    const desktop = web.runDesktop({ size: '640x1136', seed: 1, frames: 120 });
    const tab = await web.newTab(chromium.browser);
    await web.openGame(tab, server, QUERY);
    assert.equal(await web.waitEnded(tab), 0);
    // The worker registers after the first frame and is active once it has
    // cached the site; it serves the next load of the page.
    await tab.page.waitForFunction(
      async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
      { timeout: 60_000, polling: 250 },
    );

    await server.stop();
    await assert.rejects(fetch(server.url), 'the server is gone');

    await tab.page.reload({ waitUntil: 'load' });
    await web.waitStarted(tab);
    assert.equal(await web.waitEnded(tab), 0, 'the offline run ends as the online one');
    const shot = await web.readModuleFile(tab, '/menu.png');
    assert.ok(shot, 'the game drew and saved its frame');
    web.assertSameFrame(
      web.decodePng(shot),
      web.decodePng((await desktop).screenshot),
      'offline menu frame vs desktop',
    );
    assert.equal(
      await tab.page.evaluate(() => navigator.serviceWorker.controller !== null),
      true,
      'the worker served the page',
    );
    await tab.page.close();
  },
);
