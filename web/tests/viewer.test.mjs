// The replay viewer of the default tour in headless Chromium, from a file:// URL: it loads
// with no console error; at the jump, the teleport and a ray press the page's head, hands and
// root stand where trace.csv says (1 mm), and the screenshot shows the avatar where the head
// projects. Seeking is timed and reported (a figure, not a pass mark).

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { Palette } from '../src/scene/Palette.js';
import { launchChromium, openPage, outputFolder } from './harness/browser.mjs';
import { decodePng, differs, rgb } from './harness/png.mjs';

const simulator = process.env.TOVRA_SIM;
let browser;
let runFolder;

function readTrace(path) {
  const [header, ...lines] = readFileSync(path, 'utf8').trim().split('\n');
  const names = header.split(',');
  return lines.map((line) => {
    const cells = line.split(',');
    return Object.fromEntries(names.map((name, i) => [name, Number(cells[i])]));
  });
}

before(async () => {
  assert.ok(simulator, 'TOVRA_SIM names the tovra-sim to run (the build sets it)');
  runFolder = mkdtempSync(join(tmpdir(), 'tovra-viewer-'));
  // The default run writes viewer.html beside the other outputs.
  execFileSync(simulator, ['--quiet', '--out', runFolder], { stdio: 'inherit' });
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  if (runFolder) {
    rmSync(runFolder, { recursive: true, force: true });
  }
});

test('the default tour plays in the viewer where the trace says', async (t) => {
  const screenshots = outputFolder('viewer');
  const trace = readTrace(join(runFolder, 'trace.csv'));
  assert.ok(statSync(join(runFolder, 'replay.glb')).size < 5 * 1024 * 1024);

  const { page, problems } = await openPage(browser, { width: 1280, height: 800 });
  await page.goto(pathToFileURL(join(runFolder, 'viewer.html')).href);
  await page.waitForFunction(() => window.tovraViewer?.ready === true);
  assert.deepEqual(problems, []);

  const events = await page.evaluate(() => window.tovraViewer.events);
  const first = (test) => events.find(test);
  const moments = {
    jump: first((event) => event.event === 'jump'),
    teleport: first((event) => event.event === 'teleport'),
    'ray-press': first((event) => event.event === 'interact' && event.interactor === 'ray'),
  };
  for (const [name, event] of Object.entries(moments)) {
    assert.ok(event, `the tour has a ${name}`);
    await page.evaluate((frame) => window.tovraViewer.seekFrame(frame), event.frame);
    const row = trace[event.frame - 1];
    assert.equal(row.frame, event.frame);
    for (const [role, column] of [['root', 'root'], ['head', 'head'], ['left-hand', 'left'], ['right-hand', 'right']]) {
      const found = await page.evaluate((r) => window.tovraViewer.position(r), role);
      const distance = Math.hypot(found.x - row[`${column}_x`], found.y - row[`${column}_y`], found.z - row[`${column}_z`]);
      assert.ok(distance < 1e-3, `${name}: ${role} is ${distance * 1000} mm from the trace`);
    }

    const head = await page.evaluate(() => window.tovraViewer.screenPoint('head'));
    const shot = decodePng(await page.screenshot({ path: join(screenshots, `viewer-${name}.png`) }));
    const drawn = shot.pixel(head.x, head.y);
    assert.ok(differs(drawn, rgb(Palette.background)), `${name}: the head's pixel is the background`);
    // It is the avatar that is drawn there: without head and bones the pixel changes.
    await page.evaluate(() => {
      window.tovraViewer.setRoleVisible('head', false);
      window.tovraViewer.setRoleVisible('bone', false);
    });
    const bare = decodePng(await page.screenshot()).pixel(head.x, head.y);
    await page.evaluate(() => {
      window.tovraViewer.setRoleVisible('head', true);
      window.tovraViewer.setRoleVisible('bone', true);
    });
    assert.ok(differs(drawn, bare), `${name}: hiding the avatar leaves the head's pixel as it was`);

    // The event list marks the latest event at or before the frame, in words.
    const latest = events.findLast((e) => e.frame <= event.frame);
    const current = await page.evaluate(() => {
      const row = document.querySelector('#events li.current');
      return row && { event: JSON.parse(row.title), text: row.textContent };
    });
    assert.deepEqual(current?.event, latest, `${name}: the list marks the latest event`);
    assert.notEqual(current.text.replace(/^[\d.]+ s/, ''), latest.event, `${name}: the row says more than the kind`);
  }

  // With label texts left out, "." steps to the next event that is not one.
  await page.evaluate(() => document.querySelector('#event-kinds input[data-kinds="text"]').click());
  await page.evaluate((frame) => window.tovraViewer.seekFrame(frame), moments.jump.frame);
  await page.keyboard.press('.');
  const stepped = await page.evaluate(() => window.tovraViewer.frame());
  assert.equal(stepped, events.find((e) => e.frame > moments.jump.frame && e.event !== 'text').frame);
  const listedTexts = await page.evaluate(() => [...document.querySelectorAll('#events li[title]')].filter((row) => JSON.parse(row.title).event === 'text').length);
  assert.equal(listedTexts, 0, 'label texts are left out of the list');
  await page.evaluate(() => document.querySelector('#event-kinds input[data-kinds="text"]').click());

  await page.evaluate((frame) => window.tovraViewer.setEyeView(true) ?? window.tovraViewer.seekFrame(frame), moments['ray-press'].frame);
  await page.screenshot({ path: join(screenshots, 'viewer-eye.png') });
  await page.evaluate(() => window.tovraViewer.setEyeView(false));

  // Seeking across the whole tour, in a fixed order that jumps back and forth.
  const frames = await page.evaluate(() => window.tovraViewer.frameCount);
  const seeks = [];
  for (let i = 0; i < 60; ++i) {
    const frame = 1 + ((i * 2477) % frames);
    seeks.push(await page.evaluate((f) => window.tovraViewer.seekFrame(f), frame));
  }
  const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
  const slowest = (values) => Math.max(...values);
  const total = seeks.map((seek) => seek.pose + seek.draw);
  const figure =
    `seek to a frame and draw it (${seeks.length} seeks across the tour): median ${median(total).toFixed(1)} ms, ` +
    `slowest ${slowest(total).toFixed(1)} ms; of that, posing the nodes median ${median(seeks.map((s) => s.pose)).toFixed(2)} ms ` +
    `and drawing median ${median(seeks.map((s) => s.draw)).toFixed(1)} ms`;
  t.diagnostic(figure);
  console.log(`viewer: ${figure}`);
  assert.deepEqual(problems, []);
});
