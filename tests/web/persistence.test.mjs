// What a child sets and makes is still there after the page is reloaded:
// the menu's music switch, and a page painted and saved on the drawing phone.
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import * as web from './harness.mjs';

// Page points at the design size. The settings button ends its slide at game
// (65, 1000); the popup (590x440, centred at game (320, 568)) holds the music
// switch's track at popup (380, 275) and its OK button at popup (295, 35).
const SETTINGS_BUTTON = { x: 65, y: 136 };
const MUSIC_SWITCH = { x: 405, y: 513 };
const OK_BUTTON = { x: 320, y: 753 };
// The music switch's track on the page, where its knob shows on or off.
const MUSIC_TRACK = { x: 281, y: 471, width: 248, height: 84 };

// The drawing phone: a stroke across the middle of the first page, and the
// save button at game (575, 981).
const STROKE = Array.from({ length: 25 }, (_, i) => ({ x: 200 + i * 10, y: 518 }));
const SAVE_BUTTON = { x: 575, y: 155 };
const SAVED_PAGE = '/data/drawing_1.png';
// The first pencil is up when the phone opens: its paint.
const PAINT = [255, 102, 255];

let site;
before(async () => {
  site = await web.setUp();
});
after(async () => {
  await site?.tearDown();
});

const musicStarts = (trace) => trace.filter((l) => l.event === 'sound' && l.action === 'music-play');

// The desktop's open settings popup with the music stored on and off: the
// switch's two pictures.
async function desktopSwitchPictures() {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'kitchen-switch-'));
  const script = path.join(dir, 'open.txt');
  await writeFile(
    script,
    `1.0 down ${SETTINGS_BUTTON.x} ${SETTINGS_BUTTON.y}\n1.1 up ${SETTINGS_BUTTON.x} ${SETTINGS_BUTTON.y}\n`,
  );
  const offData = path.join(dir, 'off');
  try {
    const on = await web.runDesktop({ frames: 150, args: ['--replay', script] });
    await writeFile(
      path.join(dir, 'toggle.txt'),
      [
        `1.0 down ${SETTINGS_BUTTON.x} ${SETTINGS_BUTTON.y}`,
        `1.1 up ${SETTINGS_BUTTON.x} ${SETTINGS_BUTTON.y}`,
        `2.0 down ${MUSIC_SWITCH.x} ${MUSIC_SWITCH.y}`,
        `2.1 up ${MUSIC_SWITCH.x} ${MUSIC_SWITCH.y}`,
        '',
      ].join('\n'),
    );
    await web.runDesktop({
      frames: 180,
      args: ['--replay', path.join(dir, 'toggle.txt')],
      dataDir: offData,
      screenshot: false,
    });
    const off = await web.runDesktop({ frames: 150, args: ['--replay', script], dataDir: offData });
    const track = (run) => web.crop(web.decodePng(run.screenshot), MUSIC_TRACK);
    return { on: track(on), off: track(off) };
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

test('music turned off on the menu stays off after a reload', { timeout: 240_000 }, async () => {
  const pictures = desktopSwitchPictures();
  const tab = await site.tab();
  await web.openGame(tab, site.server, { size: '640x1136', seed: 1 });
  await web.waitFrames(tab, 60);
  assert.ok(musicStarts(await web.gameTrace(tab)).length > 0, 'a first visit starts the music');

  await web.tap(tab, SETTINGS_BUTTON.x, SETTINGS_BUTTON.y);
  await web.waitFrames(tab, 40);
  await web.tap(tab, MUSIC_SWITCH.x, MUSIC_SWITCH.y);
  await tab.page.waitForFunction(
    () => window.kitchenTrace.some((l) => l.event === 'setting' && l.key === 'BG_Sound' && l.value === 0),
    { timeout: 10_000 },
  );
  await web.tap(tab, OK_BUTTON.x, OK_BUTTON.y);
  await web.waitPersisted(tab, '/data/settings.ini', { contains: 'BG_Sound=0' });

  await tab.page.reload({ waitUntil: 'load' });
  await web.waitStarted(tab);
  await web.waitFrames(tab, 60);
  const trace = await web.gameTrace(tab);
  assert.deepEqual(musicStarts(trace), [], 'the reloaded menu starts no music');
  assert.deepEqual(
    trace.filter((l) => l.event === 'setting' && l.key === 'BG_Sound'),
    [],
    'the stored switch is read, not written afresh',
  );

  await web.tap(tab, SETTINGS_BUTTON.x, SETTINGS_BUTTON.y);
  await web.waitFrames(tab, 60);
  const shown = web.crop(web.decodePng(await web.captureScreenshot(tab)), MUSIC_TRACK);
  const { on, off } = await pictures;
  const toOff = web.difference(shown, off);
  const toOn = web.difference(shown, on);
  console.log(
    `music switch vs off picture: ${web.formatDifference(toOff)}; vs on picture: ${web.formatDifference(toOn)}`,
  );
  assert.ok(web.difference(on, off).mean > 10, 'the two pictures of the switch tell on from off');
  assert.ok(toOff.mean < 3 && toOff.mean * 4 < toOn.mean, 'the popup shows the music switch off');
  await tab.page.close();
});

test('a page saved on the drawing phone is still there after a reload', { timeout: 180_000 }, async () => {
  const tab = await site.tab();
  const query = { size: '640x1136', seed: 1, start: 'drawing' };
  await web.openGame(tab, site.server, query);
  await web.waitForScene(tab, 'Drawing_Screen', 10_000);
  await web.waitFrames(tab, 90); // the pencils have popped up
  assert.equal(await web.readModuleFile(tab, SAVED_PAGE), null, 'a fresh profile has no saved page');

  await web.drag(tab, STROKE);
  await web.waitFrames(tab, 10);
  await web.tap(tab, SAVE_BUTTON.x, SAVE_BUTTON.y);
  await web.waitPersisted(tab, SAVED_PAGE);
  const saved = await web.readModuleFile(tab, SAVED_PAGE);
  assert.ok(saved, `the save button wrote ${SAVED_PAGE}`);
  const painted = paintedPixels(web.decodePng(saved));
  // The stroke is 240 px long and the brush 30 px wide, inside the page's shape.
  assert.ok(painted > 3000, `the saved page holds the stroke (${painted} pixels of paint)`);

  await tab.page.reload({ waitUntil: 'load' });
  await web.waitStarted(tab);
  await tab.page.waitForFunction(
    (file) => window.kitchen.module.FS.analyzePath(file).exists,
    { timeout: 20_000, polling: 100 },
    SAVED_PAGE,
  );
  const reloaded = await web.readModuleFile(tab, SAVED_PAGE);
  assert.ok(reloaded.equals(saved), 'the page after the reload is the one saved, byte for byte');
  await tab.page.close();
});

function paintedPixels(image) {
  let count = 0;
  for (let i = 0; i < image.data.length; i += 4) {
    const near = PAINT.every((level, c) => Math.abs(image.data[i + c] - level) <= 12);
    if (near && image.data[i + 3] > 200) ++count;
  }
  return count;
}
