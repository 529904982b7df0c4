// The shared stage draws in headless Chromium from a file:// page: what it puts in the scene is
// on the screenshot where the camera projects it, over the stage's background.

import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { buildPage } from '../tools/build-page.mjs';
import { Palette } from '../src/scene/Palette.js';
import { launchChromium, openPage, outputFolder } from './harness/browser.mjs';
import { decodePng, differs, rgb } from './harness/png.mjs';

const here = new URL('.', import.meta.url).pathname;
let browser;

before(async () => {
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

test('a box on the stage is drawn where the camera projects it', async () => {
  const folder = outputFolder('stage');
  const pagePath = join(folder, 'stage-page.html');
  writeFileSync(
    pagePath,
    await buildPage({
      entry: join(here, 'pages/stage-page.js'),
      template: join(here, 'pages/stage-page.html'),
    }),
  );

  const { page, problems } = await openPage(browser, { width: 640, height: 480 });
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForFunction(() => window.tovraTest?.ready === true);
  const onScreen = await page.evaluate(() => window.tovraTest.boxOnScreen);
  const screenshot = await page.screenshot({ path: join(folder, 'stage.png') });

  assert.deepEqual(problems, []);
  const picture = decodePng(screenshot);
  assert.ok(!differs(picture.pixel(onScreen.x, onScreen.y), rgb(Palette.interactable)));
  assert.ok(!differs(picture.pixel(4, 4), rgb(Palette.background)));
});
