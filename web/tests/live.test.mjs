// The live WebXR page in headless Chromium with the emulated headset (IWER's two-controller
// standalone profile): it enters an immersive session; a teleport by stick lands the feet on the
// pad; a grip press on the near cube buzzes that controller with the script's amplitude and
// duration; the stick held forward for 2 s walks 6-9 m; the view is not blank. Then the session's
// recording is replayed by the native and the WebAssembly tovra-sim: both give the live
// session's own trace.csv and events.jsonl, byte for byte. The simulation's frame time in the
// browser is reported beside the native one.
//
// Needs the web preset's build (TOVRA_LIVE_MODULE_FOLDER: tovra-live.js/.wasm; TOVRA_WASM_SIM)
// and the native tovra-sim (TOVRA_NATIVE_SIM); CTest passes them.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { buildLivePage } from '../tools/build-live-page.mjs';
import { startServer } from '../tools/serve.mjs';
import { launchChromium, openPage, outputFolder } from './harness/browser.mjs';
import { decodePng } from './harness/png.mjs';

const kRate = 90;
const output = outputFolder('live');
let browser;
let server;
let page;
let problems;

// WebXR orientation (x, y, z, w) of a turn of `degrees` about an axis ('x' or 'y').
function turn(axis, degrees) {
  const half = (degrees * Math.PI) / 360;
  return axis === 'x' ? [Math.sin(half), 0, 0, Math.cos(half)] : [0, Math.sin(half), 0, Math.cos(half)];
}

const live = (body, argument) => page.evaluate(body, argument);
const frames = () => live(() => window.tovraLive.frames());
const player = () => live(() => window.tovraLive.player());

// Waits until the session has stepped `count` more frames (of simulated time, 1/90 s each).
async function stepFrames(count) {
  const target = (await frames()) + count;
  await page.waitForFunction((wanted) => window.tovraLive.frames() >= wanted, target, { polling: 'raf' });
}

async function setController(hand, { position, orientation }) {
  await live(
    ({ hand, position, orientation }) => {
      const controller = window.tovraLive.emulator.controllers[hand];
      if (position) controller.position.set(...position);
      if (orientation) controller.quaternion.set(...orientation);
    },
    { hand, position, orientation },
  );
}

async function stick(hand, x, y) {
  await live(({ hand, x, y }) => window.tovraLive.emulator.controllers[hand].updateAxes('thumbstick', x, y), { hand, x, y });
}

async function button(hand, name, value) {
  await live(({ hand, name, value }) => window.tovraLive.emulator.controllers[hand].updateButtonValue(name, value), { hand, name, value });
}

function horizontal(from, to) {
  return Math.hypot(to.x - from.x, to.z - from.z);
}

before(async () => {
  const moduleFolder = process.env.TOVRA_LIVE_MODULE_FOLDER;
  assert.ok(moduleFolder, 'TOVRA_LIVE_MODULE_FOLDER names the web preset build of tovra-live');
  const site = await buildLivePage(moduleFolder, join(output, 'site'));
  server = await startServer(site);
  browser = await launchChromium();
  ({ page, problems } = await openPage(browser, { width: 960, height: 640 }));
  await page.goto(`http://127.0.0.1:${server.address().port}/?emulate&devui=0`);
  await page.waitForFunction(() => window.tovraLiveReady === true);
});

after(async () => {
  await browser?.close();
  server?.close();
});

test('the live page, played with the emulated headset, and its recording replayed', async (t) => {
  await t.test('enters an immersive session', async () => {
    await live(() => window.tovraLive.enter());
    await stepFrames(10);
    assert.equal(await live(() => window.tovraLive.inSession()), true);
  });

  await t.test('a teleport by stick lands the feet on the pad', async () => {
    await live(() => window.tovraLive.requestMovement(1));
    // As the tour aims: the right hand at the hip, tipped 11 degrees down, stick forward for a
    // second, then let go.
    await setController('right', { position: [0.2, 1.1, -0.3], orientation: turn('x', -11) });
    await stepFrames(10);
    await stick('right', 0, -1);
    await stepFrames(kRate);
    await stick('right', 0, 0);
    await stepFrames(30);
    const feet = await player();
    // The pad is 4 m square around (0, 6), its top 0.1 m up.
    assert.ok(Math.abs(feet.root.x) < 2 && Math.abs(feet.root.z - 6) < 2, `feet at ${JSON.stringify(feet.root)}`);
    assert.ok(Math.abs(feet.feetHeight - 0.1) < 0.02, `feet height ${feet.feetHeight}`);
    await setController('right', { position: [0.25, 1.1, -0.3], orientation: [0, 0, 0, 1] });
    await live(() => window.tovraLive.requestMovement(0));
  });

  await t.test('a grip press on the near cube buzzes that controller', async () => {
    // The left hand into the cube at (0, 1.3, 6.75): moved by what is still off.
    const cube = { x: 0, y: 1.3, z: 6.75 };
    let position = [-0.2, 1.1, -0.75];
    for (let i = 0; i < 3; ++i) {
      await setController('left', { position, orientation: [0, 0, 0, 1] });
      await stepFrames(3);
      const hand = (await player()).leftHand;
      // The engine's z is WebXR's -z.
      position = [position[0] + cube.x - hand.x, position[1] + cube.y - hand.y, position[2] - (cube.z - hand.z)];
    }
    await setController('left', { position });
    await stepFrames(5);
    const before = (await live(() => window.tovraLive.pulses())).length;
    await button('left', 'squeeze', 1);
    await stepFrames(20);
    await button('left', 'squeeze', 0);
    await stepFrames(5);
    const pulses = (await live(() => window.tovraLive.pulses())).slice(before);
    const left = pulses.filter((pulse) => pulse.hand === 'left');
    assert.ok(left.length >= 1, `pulses: ${JSON.stringify(pulses)}`);
    // The cube's script: amplitude 0.7 for 0.2 s.
    assert.ok(Math.abs(left[0].amplitude - 0.7) < 1e-6 && Math.abs(left[0].duration - 200) < 1e-3, JSON.stringify(left[0]));
    assert.equal(left[0].played, true);
    // And the emulated controller's actuator got it.
    const last = await live(() => {
      const gamepad = window.tovraLive.emulator.controllers.left.inputSource.gamepad;
      return gamepad.hapticActuators[0][window.tovraLive.emulatorGamepadKey].lastPulse;
    });
    assert.ok(Math.abs(last.value - 0.7) < 1e-6 && Math.abs(last.duration - 200) < 1e-3, JSON.stringify(last));
    await setController('left', { position: [-0.25, 1.1, -0.3] });
  });

  await t.test('the stick held forward for 2 s walks 6 to 9 m', async () => {
    // Back the way the session came, over open floor: the head turned round, the walking
    // (left) stick forward for 2 s of the session's time.
    await live((orientation) => window.tovraLive.emulator.quaternion.set(...orientation), turn('y', 180));
    await stepFrames(10);
    const start = await player();
    await stick('left', 0, -1);
    await stepFrames(2 * kRate);
    await stick('left', 0, 0);
    const end = await player();
    const walked = horizontal(start.root, end.root);
    console.log(`walked ${walked.toFixed(2)} m in 2 s`);
    assert.ok(walked >= 6 && walked <= 9, `walked ${walked} m`);
    await stepFrames(30);
  });

  await t.test('the view is not blank', async () => {
    // Looking ahead again, at the playground.
    await live(() => window.tovraLive.emulator.quaternion.set(0, 0, 0, 1));
    await stepFrames(5);
    const shot = await page.screenshot({ path: join(output, 'live-view.png') });
    const image = decodePng(shot);
    const colours = new Set();
    for (let y = 0; y < image.height; y += 8) {
      for (let x = 0; x < image.width; x += 8) {
        const [r, g, b] = image.pixel(x, y);
        colours.add((r << 16) | (g << 8) | b);
      }
    }
    assert.ok(colours.size > 10, `${colours.size} colours`);
  });

  await t.test('its recording replays to the same trace and events, native and WebAssembly', async () => {
    await live(() => window.tovraLive.end());
    const recording = await live(() => window.tovraLive.recording());
    const trace = await live(() => window.tovraLive.trace());
    const events = await live(() => window.tovraLive.events());
    const stepMilliseconds = await live(() => window.tovraLive.stepMilliseconds());
    const runs = join(output, 'replays');
    rmSync(runs, { recursive: true, force: true });
    mkdirSync(runs, { recursive: true });
    writeFileSync(join(runs, 'tovra-session.json'), recording);
    writeFileSync(join(runs, 'live-trace.csv'), trace);
    writeFileSync(join(runs, 'live-events.jsonl'), events);
    const replays = {
      native: [process.env.TOVRA_NATIVE_SIM, []],
      wasm: [process.execPath, [process.env.TOVRA_WASM_SIM]],
    };
    for (const [name, [program, prefix]] of Object.entries(replays)) {
      const run = spawnSync(program, [...prefix, 'run', '--input', 'tovra-session.json', '--out', name, '--quiet'], {
        cwd: runs,
        encoding: 'utf8',
      });
      assert.equal(run.status, 0, `${name}: ${run.stderr}`);
      assert.equal(readFileSync(join(runs, name, 'trace.csv'), 'utf8'), trace, `${name} trace.csv`);
      assert.equal(readFileSync(join(runs, name, 'events.jsonl'), 'utf8'), events, `${name} events.jsonl`);
    }

    // The simulation's cost a frame: the browser's steps (after the first few, which compile)
    // against the native replay's frames (loading and writing the outputs left out).
    const steps = stepMilliseconds.slice(10).sort((a, b) => a - b);
    const browserMedian = steps[Math.floor(steps.length / 2)];
    const browserMean = steps.reduce((sum, value) => sum + value, 0) / steps.length;
    const summary = JSON.parse(readFileSync(join(runs, 'native', 'summary.json'), 'utf8'));
    const nativeMean = (summary.frame_wall_seconds * 1000) / summary.frames;
    const figures = {
      frames: summary.frames,
      browserMeanMs: browserMean,
      browserMedianMs: browserMedian,
      nativeMeanMs: nativeMean,
      ratio: browserMean / nativeMean,
    };
    writeFileSync(join(output, 'frame-time.json'), `${JSON.stringify(figures, null, 2)}\n`);
    console.log(`frame time: browser ${browserMean.toFixed(3)} ms (median ${browserMedian.toFixed(3)}), ` +
      `native ${nativeMean.toFixed(3)} ms, ratio ${figures.ratio.toFixed(1)}`);
  });

  assert.deepEqual(problems, []);
});
