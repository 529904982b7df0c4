// The replay viewer page: plays a run's replay.glb with its events. Orbit camera (following the
// player) or the player's own eye view; play/pause, speed, scrub and a timeline whose event
// markers seek when clicked; the summary, the events and the current frame beside the view.
// window.tovraViewer is the small hook the browser tests drive the page through.

import * as THREE from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import { Stage } from '../scene/Stage.js';
import { WorldDrawing } from '../scene/WorldDrawing.js';
import { Playback } from './Playback.js';
import { EventIndex } from './EventIndex.js';
import { EventList } from './EventList.js';
import { describeEvent, eventKindLabel, kMarkedEvents, readRunData } from './RunData.js';

const element = (id) => document.getElementById(id);
const kSpeeds = [0.25, 0.5, 1, 2, 4];

function parseGltf(buffer) {
  return new Promise((resolve, reject) => new GLTFLoader().parse(buffer, '', resolve, reject));
}

function fillTable(table, rows) {
  table.replaceChildren(
    ...rows.map(([name, value]) => {
      const row = document.createElement('tr');
      row.append(Object.assign(document.createElement('td'), { textContent: name }));
      row.append(Object.assign(document.createElement('td'), { textContent: value }));
      return row;
    }),
  );
}

const number = (value, digits = 2) => (typeof value === 'number' ? value.toFixed(digits) : String(value ?? ''));

class Viewer {
  constructor(run, gltf) {
    this.run = run;
    this.stage = new Stage(element('view'), { preserveDrawingBuffer: true });
    this.world = new WorldDrawing(this.stage, gltf.scene);
    const clip = gltf.animations[0] ?? new THREE.AnimationClip('Run', 0, []);
    this.playback = new Playback(gltf.scene, clip);
    this.eyeView = false;
    this.follow = true;
    this.events = new EventIndex(run.events.filter((event) => event.frame >= 1)).events;
    // The kinds the list leaves out (its filter), and the events it shows.
    this.hiddenKinds = new Set();
    this.listed = new EventIndex(this.events);
    this.controls = new OrbitControls(this.stage.camera, this.stage.canvas);
    this.controls.addEventListener('change', () => this.requestRender());
    // three.js tidies node and scene names; the file's own name is the run's title.
    this.title = gltf.parser?.json?.scenes?.[0]?.name || 'Tovra replay';
    this.lastTarget = new THREE.Vector3();
    this.needsRender = true;
  }

  start() {
    element('title').textContent = this.title;
    document.title = `${this.title} — Tovra replay`;
    this.buildSummary();
    this.buildEvents();
    this.buildTimeline();
    this.bindControls();
    this.seekFrame(1);
    this.frameCamera();
    new ResizeObserver(() => this.requestRender()).observe(element('stage'));
    let last = performance.now();
    const loop = (now) => {
      const seconds = Math.min(0.1, (now - last) / 1000);
      last = now;
      if (this.playback.advance(seconds)) {
        this.afterSeek();
      }
      if (this.needsRender) {
        this.render();
      }
      requestAnimationFrame(loop);
    };
    requestAnimationFrame(loop);
    element('status').textContent = `${this.playback.frameCount} frames at ${Math.round(this.playback.rate)} Hz`;
  }

  // Behind and above the player, looking at it.
  frameCamera() {
    const root = this.world.node('root');
    const target = root ? root.getWorldPosition(new THREE.Vector3()) : new THREE.Vector3();
    this.controls.target.copy(target);
    this.stage.camera.position.copy(target).add(new THREE.Vector3(2.5, 2.2, -3.5));
    this.lastTarget.copy(target);
    this.controls.update();
  }

  requestRender() {
    this.needsRender = true;
  }

  render() {
    this.needsRender = false;
    this.stage.fitToCanvas();
    if (this.eyeView) {
      this.world.placeAtEyes(this.stage.camera);
    }
    this.stage.render();
  }

  seekFrame(frame) {
    this.playback.seekFrame(frame);
    this.afterSeek();
  }

  afterSeek() {
    this.world.root.updateMatrixWorld(true);
    const root = this.world.node('root');
    if (root && this.follow && !this.eyeView) {
      const target = root.getWorldPosition(new THREE.Vector3());
      const moved = target.clone().sub(this.lastTarget);
      this.stage.camera.position.add(moved);
      this.controls.target.add(moved);
      this.lastTarget.copy(target);
      this.controls.update();
    }
    this.showFrame();
    this.requestRender();
  }

  showFrame() {
    const frame = this.playback.frame();
    element('scrub').value = String(frame);
    element('clock').textContent = `${number(frame / this.playback.rate)} s · frame ${frame}`;
    element('play').textContent = this.playback.playing ? '❚❚' : '▶';
    const rows = [];
    for (const [role, label] of [['root', 'root'], ['head', 'head'], ['left-hand', 'left hand'], ['right-hand', 'right hand']]) {
      const node = this.world.node(role);
      if (node) {
        const p = this.world.worldPosition(node);
        rows.push([label, `${number(p.x)}, ${number(p.y)}, ${number(p.z)}`]);
      }
    }
    fillTable(element('now'), rows);
    this.eventList.setCurrent(this.listed.latestAt(frame));
  }

  buildSummary() {
    const s = this.run.summary;
    fillTable(element('summary'), [
      ['simulated', `${number(s.simulated_seconds, 1)} s, ${s.frames} frames`],
      ['distance', `${number(s.distance_m, 1)} m`],
      ['top speed', `${number(s.max_horizontal_speed_mps)} m/s`],
      ['jumps / landings', `${s.jumps} / ${s.landings}`],
      ['teleports', s.teleports],
      ['focus / interact', `${s.focus_events} / ${s.interact_events}`],
      ['haptic impulses', s.haptic_impulses],
      ['warnings / errors', `${s.log_warnings} / ${s.log_errors}`],
    ]);
  }

  buildEvents() {
    this.eventList = new EventList(element('events'), {
      row: (event) => this.eventRow(event),
      onPick: (event) => this.seekFrame(event.frame),
    });
    this.buildEventFilter();
    this.listEvents();
  }

  eventRow(event) {
    const item = document.createElement('li');
    item.style.borderLeftColor = kMarkedEvents[event.event]?.colour ?? 'transparent';
    item.append(Object.assign(document.createElement('span'), { className: 'time', textContent: `${number(event.time)} s` }));
    item.append(document.createTextNode(describeEvent(event)));
    item.title = JSON.stringify(event);
    return item;
  }

  // One switch per kind of event the run has (kinds the page names alike share one), with
  // how many there are: a run's many label texts can be left out of the list and the steps.
  buildEventFilter() {
    const groups = new Map();
    for (const event of this.events) {
      const label = eventKindLabel(event.event);
      const group = groups.get(label) ?? { kinds: new Set(), count: 0 };
      group.kinds.add(event.event);
      group.count += 1;
      groups.set(label, group);
    }
    const switches = [...groups].map(([label, { kinds, count }]) => {
      const box = Object.assign(document.createElement('input'), { type: 'checkbox', checked: true });
      box.dataset.kinds = [...kinds].join(' ');
      box.addEventListener('change', () => {
        for (const kind of kinds) {
          if (box.checked) {
            this.hiddenKinds.delete(kind);
          } else {
            this.hiddenKinds.add(kind);
          }
        }
        this.listEvents();
      });
      const entry = document.createElement('label');
      entry.append(box, ` ${label} ${count}`);
      return entry;
    });
    element('event-kinds').replaceChildren(...switches);
    this.kindGroups = groups.size;
  }

  listEvents() {
    this.listed = new EventIndex(this.events.filter((event) => !this.hiddenKinds.has(event.event)));
    const shownGroups = [...element('event-kinds').querySelectorAll('input')].filter((box) => box.checked).length;
    element('event-filter-summary').textContent =
      `${shownGroups === this.kindGroups ? 'all kinds' : `${shownGroups} of ${this.kindGroups} kinds`}: ${this.listed.length} events`;
    this.eventList.show(this.listed.events);
    this.eventList.setCurrent(this.listed.latestAt(this.playback.frame()));
  }

  buildTimeline() {
    const scrub = element('scrub');
    scrub.max = String(this.playback.frameCount);
    scrub.addEventListener('input', () => this.seekFrame(Number(scrub.value)));
    const markers = this.events
      .filter((event) => kMarkedEvents[event.event])
      .map((event) => {
        const marker = document.createElement('button');
        marker.type = 'button';
        marker.dataset.event = event.event;
        marker.dataset.frame = String(event.frame);
        marker.style.left = `${((event.frame - 1) / Math.max(1, this.playback.frameCount - 1)) * 100}%`;
        marker.style.background = kMarkedEvents[event.event].colour;
        marker.title = `${number(event.time)} s: ${describeEvent(event)}`;
        marker.addEventListener('click', () => this.seekFrame(event.frame));
        return marker;
      });
    element('markers').replaceChildren(...markers);
    element('legend').replaceChildren(
      ...Object.values(kMarkedEvents).map(({ colour, label }) => {
        const entry = Object.assign(document.createElement('span'), { textContent: label });
        entry.style.setProperty('--colour', colour);
        return entry;
      }),
    );
  }

  setEyeView(eye) {
    this.eyeView = eye;
    this.controls.enabled = !eye;
    // From inside the head its own box, the head bone and the body would hide the view.
    this.world.setRoleVisible('head', !eye);
    this.world.setRoleVisible('body', !eye);
    const headBone = this.world.nodes('bone').find((node) => node.userData.tovra.detail === 'Head');
    if (headBone) {
      headBone.visible = !eye;
    }
    element('view-mode').textContent = eye ? 'orbit view' : 'eye view';
    if (!eye) {
      this.frameCamera();
    }
    this.requestRender();
  }

  setSpeed(speed) {
    this.playback.speed = speed;
    element('speed').value = String(speed);
  }

  // The next or previous event of those listed.
  stepEvent(direction) {
    const frame = this.playback.frame();
    const next = direction > 0 ? this.listed.after(frame) : this.listed.before(frame);
    if (next) {
      this.seekFrame(next.frame);
    }
  }

  bindControls() {
    element('play').addEventListener('click', () => {
      this.playback.toggle();
      this.showFrame();
    });
    element('speed').addEventListener('change', (event) => this.setSpeed(Number(event.target.value)));
    element('view-mode').addEventListener('click', () => this.setEyeView(!this.eyeView));
    element('follow').addEventListener('change', (event) => {
      this.follow = event.target.checked;
      if (this.follow) {
        this.frameCamera();
      }
    });
    window.addEventListener('keydown', (event) => this.onKey(event));
  }

  onKey(event) {
    if (event.target instanceof HTMLInputElement && event.target.type !== 'range') {
      return;
    }
    const rate = this.playback.rate;
    const frame = this.playback.frame();
    const speedIndex = kSpeeds.indexOf(this.playback.speed);
    const actions = {
      ' ': () => {
        this.playback.toggle();
        this.showFrame();
      },
      ArrowRight: () => this.seekFrame(frame + (event.shiftKey ? rate : 1)),
      ArrowLeft: () => this.seekFrame(frame - (event.shiftKey ? rate : 1)),
      Home: () => this.seekFrame(1),
      End: () => this.seekFrame(this.playback.frameCount),
      '.': () => this.stepEvent(1),
      ',': () => this.stepEvent(-1),
      ']': () => this.setSpeed(kSpeeds[Math.min(kSpeeds.length - 1, speedIndex + 1)] ?? 1),
      '[': () => this.setSpeed(kSpeeds[Math.max(0, speedIndex - 1)] ?? 1),
      v: () => this.setEyeView(!this.eyeView),
      f: () => {
        element('follow').checked = !this.follow;
        element('follow').dispatchEvent(new Event('change'));
      },
    };
    const action = actions[event.key] ?? actions[event.key.toLowerCase()];
    if (action) {
      event.preventDefault();
      action();
    }
  }

  // What the browser tests use.
  testHook() {
    const gl = this.stage.renderer.getContext();
    const pixel = new Uint8Array(4);
    return {
      ready: true,
      frameCount: this.playback.frameCount,
      rate: this.playback.rate,
      events: this.events,
      frame: () => this.playback.frame(),
      // Seeks and draws the frame: the milliseconds the poses took and the drawing (a pixel
      // read waits for the GPU to finish).
      seekFrame: (frame) => {
        const started = performance.now();
        this.seekFrame(frame);
        this.world.root.updateMatrixWorld(true);
        const posed = performance.now();
        this.render();
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        return { pose: posed - started, draw: performance.now() - posed };
      },
      // A node's position in the engine's frame, by role (and detail: "left", "right").
      position: (role, detail) => {
        const node = this.world.node(role, detail);
        return node ? this.world.worldPosition(node) : null;
      },
      // Where a node shows on the page, in CSS pixels from the page's top left.
      screenPoint: (role) => {
        const node = this.world.node(role);
        if (!node) {
          return null;
        }
        const point = this.stage.project(node.getWorldPosition(new THREE.Vector3()));
        const rect = this.stage.canvas.getBoundingClientRect();
        return point && { x: rect.left + point.x, y: rect.top + point.y };
      },
      setRoleVisible: (role, visible) => {
        this.world.setRoleVisible(role, visible);
        this.render();
      },
      setEyeView: (eye) => {
        this.setEyeView(eye);
        this.render();
      },
    };
  }
}

async function main() {
  try {
    const run = readRunData(document);
    const gltf = await parseGltf(run.replay);
    const viewer = new Viewer(run, gltf);
    viewer.start();
    viewer.render();
    window.tovraViewer = viewer.testHook();
  } catch (failure) {
    element('status').textContent = `cannot show this run: ${failure.message}`;
    console.error(failure);
  }
}

main();
