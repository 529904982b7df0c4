// The live WebXR page: the playground and the player run by the same C++ as tovra-sim (compiled
// to WebAssembly), its devices the session's headset and controllers, one frame and one physics
// step per XR animation frame. Drawn as the replay viewer draws a run (WorldDrawing over the
// replay's nodes). Without a headset, the emulated one (IWER) and its on-page controls stand in.
// The session is recorded in the recording format for `tovra-sim run --input`.
// window.tovraLive is the small hook the browser tests drive the page through.

import * as THREE from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { P_GAMEPAD, XRDevice, metaQuest3 } from 'iwer';
import { DevUI } from '@iwer/devui';
import { Stage } from '../scene/Stage.js';
import { WorldDrawing } from '../scene/WorldDrawing.js';
import { LiveModule } from './LiveModule.js';
import { XRInput } from './XRInput.js';

const kRate = 90;
const kHands = { 1: 'left', 2: 'right' };
const element = (id) => document.getElementById(id);
// WebXR's tracking space seen from the engine's camera offset: the engine turns z round and the
// drawing (like glTF) turns x round, which together are a half turn about up.
const kHalfTurn = new THREE.Matrix4().makeRotationY(Math.PI);

// A real headset's browser says it can; otherwise (or with ?emulate) the emulated one, installed
// before any renderer exists, as it replaces WebXR's classes.
async function emulatedHeadset() {
  const parameters = new URLSearchParams(location.search);
  if (!parameters.has('emulate') && navigator.xr) {
    try {
      if (await navigator.xr.isSessionSupported('immersive-vr')) {
        return null;
      }
    } catch {
      // No answer: emulate.
    }
  }
  const device = new XRDevice(metaQuest3, { stereoEnabled: parameters.get('stereo') === '1' });
  device.installRuntime({ forceInstall: true });
  if (parameters.get('devui') !== '0') {
    new DevUI(device);
  }
  return device;
}

function parseGltf(buffer) {
  return new Promise((resolve, reject) => new GLTFLoader().parse(buffer, '', resolve, reject));
}

class LivePage {
  constructor(module, gltf, emulator) {
    this.module = module;
    this.emulator = emulator;
    this.stage = new Stage(element('view'), { preserveDrawingBuffer: true });
    this.stage.renderer.xr.enabled = true;
    this.stage.renderer.xr.setReferenceSpaceType('local-floor');
    this.world = new WorldDrawing(this.stage, gltf.scene);
    // The glTF's nodes by index (the module's poses come in that order) and by their own names.
    this.nodes = [];
    gltf.scene.traverse((object) => {
      const association = gltf.parser.associations.get(object);
      if (association?.nodes !== undefined && this.nodes[association.nodes] === undefined) {
        this.nodes[association.nodes] = object;
      }
    });
    const names = (gltf.parser.json.nodes ?? []).map((node) => node.name);
    this.cameraOffset = this.nodes[names.indexOf('Player/Camera Offset')] ?? null;
    // The headset's view hangs from the tracking space, which follows the player's rig.
    this.rig = new THREE.Group();
    this.rig.matrixAutoUpdate = false;
    this.xrCamera = new THREE.PerspectiveCamera(70, 1, 0.02, 500);
    this.rig.add(this.xrCamera);
    this.stage.scene.add(this.rig);
    this.session = null;
    this.input = null;
    this.pulses = [];
    this.stepMilliseconds = [];
    this.ended = false;
  }

  start() {
    this.applyPoses();
    this.renderDesktop();
    element('enter').disabled = false;
    element('enter').addEventListener('click', () => this.enter());
    element('download').addEventListener('click', () => this.download());
    element('end').addEventListener('click', () => this.end());
    for (const button of document.querySelectorAll('[data-movement]')) {
      button.addEventListener('click', () => this.module.requestMovement(Number(button.dataset.movement)));
    }
    this.stage.renderer.setAnimationLoop((time, frame) => this.onFrame(frame));
    this.status('Ready: enter VR to play.');
  }

  async enter() {
    if (this.session || this.ended) {
      return;
    }
    const session = await navigator.xr.requestSession('immersive-vr', { requiredFeatures: ['local-floor'] });
    // One simulation frame a display frame: ask for the simulation's rate where the headset has it.
    if (session.supportedFrameRates?.includes(kRate) && session.updateTargetFrameRate) {
      session.updateTargetFrameRate(kRate).catch(() => {});
    }
    this.input = new XRInput(session);
    session.addEventListener('end', () => {
      this.session = null;
      this.status(`Session ended after ${this.module.frames()} frames.`);
    });
    await this.stage.renderer.xr.setSession(session);
    this.session = session;
    element('download').disabled = false;
    element('end').disabled = false;
    element('enter').disabled = true;
  }

  onFrame(frame) {
    if (frame && this.session && !this.ended) {
      const space = this.stage.renderer.xr.getReferenceSpace();
      this.input.write(frame, space, this.module.input(), this.module.stride);
      const started = performance.now();
      this.module.step();
      this.stepMilliseconds.push(performance.now() - started);
      this.playImpulses();
      this.applyPoses();
      this.placeRig();
      this.stage.render(this.xrCamera);
      if (this.module.frames() % 30 === 0) {
        this.showProgress();
      }
      return;
    }
    this.renderDesktop();
  }

  playImpulses() {
    for (const impulse of this.module.impulses()) {
      const hand = kHands[impulse.slot];
      const gamepad = this.input.source(hand)?.gamepad;
      const milliseconds = impulse.duration * 1000;
      const actuator = gamepad?.hapticActuators?.[impulse.channel] ??
        (impulse.channel === 0 ? gamepad?.vibrationActuator : null);
      let played = false;
      if (actuator?.pulse) {
        actuator.pulse(impulse.amplitude, milliseconds);
        played = true;
      } else if (actuator?.playEffect) {
        actuator.playEffect('dual-rumble', { duration: milliseconds, strongMagnitude: impulse.amplitude,
          weakMagnitude: impulse.amplitude });
        played = true;
      }
      this.pulses.push({ hand, amplitude: impulse.amplitude, duration: milliseconds, played,
        frame: this.module.frames() });
    }
  }

  // The engine's poses into the drawing's frame: x turned round, as replay.glb has it.
  applyPoses() {
    const poses = this.module.poses();
    for (let i = 0; i < this.nodes.length; ++i) {
      const node = this.nodes[i];
      if (!node) {
        continue;
      }
      const at = 11 * i;
      node.position.set(-poses[at], poses[at + 1], poses[at + 2]);
      node.quaternion.set(poses[at + 3], -poses[at + 4], -poses[at + 5], poses[at + 6]);
      node.scale.set(poses[at + 7], poses[at + 8], poses[at + 9]);
      if (node.morphTargetInfluences?.length) {
        node.morphTargetInfluences[0] = poses[at + 10];
      }
    }
    this.world.root.updateMatrixWorld(true);
  }

  // The local floor under the camera offset, less the standing head's height.
  placeRig() {
    if (!this.cameraOffset) {
      return;
    }
    const standing = this.module.player().standingHeight;
    this.rig.matrix
      .copy(this.cameraOffset.matrixWorld)
      .multiply(new THREE.Matrix4().makeTranslation(0, -standing, 0))
      .multiply(kHalfTurn);
    this.rig.updateMatrixWorld(true);
  }

  renderDesktop() {
    this.stage.fitToCanvas();
    if (!this.world.placeAtEyes(this.stage.camera)) {
      this.stage.camera.lookAt(0, 1, 0);
    }
    // A step behind the eyes, so the body shows.
    this.stage.camera.translateZ(2.5);
    this.stage.camera.translateY(0.6);
    this.stage.camera.updateMatrixWorld(true);
    this.stage.render();
  }

  showProgress() {
    const player = this.module.player();
    const movement = ['walk', 'teleport', 'fly'][this.module.movement()];
    this.status(`${this.module.frames()} frames (${player.time.toFixed(1)} s), ${movement}`);
    for (const button of document.querySelectorAll('[data-movement]')) {
      button.classList.toggle('active', Number(button.dataset.movement) === this.module.movement());
    }
  }

  download() {
    const blob = new Blob([this.module.recording()], { type: 'application/json' });
    const link = Object.assign(document.createElement('a'), {
      href: URL.createObjectURL(blob),
      download: 'tovra-session.json',
    });
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  async end() {
    if (this.ended) {
      return;
    }
    this.ended = true;
    this.module.end();
    await this.session?.end().catch(() => {});
  }

  status(text) {
    element('status').textContent = text;
  }
}

async function main() {
  const emulator = await emulatedHeadset();
  const module = await LiveModule.load();
  module.start(kRate, 1);
  const page = new LivePage(module, await parseGltf(module.world()), emulator);
  page.start();
  window.tovraLive = {
    page,
    emulator,
    // The emulator's private gamepad state (its haptic actuators' last pulse) is under this key.
    emulatorGamepadKey: P_GAMEPAD,
    enter: () => page.enter(),
    inSession: () => page.session !== null,
    frames: () => module.frames(),
    player: () => module.player(),
    pulses: () => page.pulses,
    movement: () => module.movement(),
    requestMovement: (movement) => module.requestMovement(movement),
    recording: () => module.recording(),
    trace: () => module.trace(),
    events: () => module.events(),
    end: () => page.end(),
    stepMilliseconds: () => page.stepMilliseconds,
  };
  window.tovraLiveReady = true;
}

main().catch((failure) => {
  element('status').textContent = `The page could not start: ${failure.message}`;
  console.error(failure);
});
