// What every Tovra page draws into: a WebGL renderer on a canvas, a three.js scene with the
// background, lights and a ground grid, and a perspective camera kept to the canvas's size.
// The replay viewer and the live WebXR page each make one and add their world to `scene`.

import * as THREE from 'three';
import { Palette } from './Palette.js';

export class Stage {
  // `canvas`: the element to draw into. `preserveDrawingBuffer` keeps the last frame readable
  // for screenshots and pixel reads (tests).
  constructor(canvas, { preserveDrawingBuffer = false } = {}) {
    this.canvas = canvas;
    this.renderer = new THREE.WebGLRenderer({ canvas, antialias: true, preserveDrawingBuffer });
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    this.renderer.outputColorSpace = THREE.SRGBColorSpace;

    this.scene = new THREE.Scene();
    this.scene.background = new THREE.Color(Palette.background);
    this.scene.add(new THREE.HemisphereLight(0xdfe8ff, 0x303440, 1.6));
    const sun = new THREE.DirectionalLight(0xffffff, 1.8);
    sun.position.set(4, 10, 6);
    this.scene.add(sun);

    this.camera = new THREE.PerspectiveCamera(60, 1, 0.02, 500);
    this.camera.position.set(3, 3, -4);
    this.camera.lookAt(0, 1, 0);
  }

  // A grid of 1 m squares on the plane y = `height`, centred on `centre` (x, z), `size` metres
  // across. Made of 1 m segments rather than long lines: a line that passes behind the camera
  // is dropped whole by some software renderers.
  addGrid(centre = { x: 0, z: 0 }, size = 40, height = 0.001, colour = Palette.grid) {
    const half = Math.ceil(size / 2);
    const points = [];
    for (let line = -half; line <= half; ++line) {
      for (let step = -half; step < half; ++step) {
        points.push(line, 0, step, line, 0, step + 1);
        points.push(step, 0, line, step + 1, 0, line);
      }
    }
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute('position', new THREE.Float32BufferAttribute(points, 3));
    const grid = new THREE.LineSegments(geometry, new THREE.LineBasicMaterial({ color: colour }));
    grid.position.set(Math.round(centre.x), height, Math.round(centre.z));
    grid.name = 'Grid';
    this.scene.add(grid);
    return grid;
  }

  // Matches the drawing buffer and the camera to the canvas's displayed size.
  fitToCanvas() {
    const width = Math.max(1, this.canvas.clientWidth);
    const height = Math.max(1, this.canvas.clientHeight);
    const size = this.renderer.getSize(new THREE.Vector2());
    if (size.x !== width || size.y !== height) {
      this.renderer.setSize(width, height, false);
    }
    this.camera.aspect = width / height;
    this.camera.updateProjectionMatrix();
  }

  render(camera = this.camera) {
    this.renderer.render(this.scene, camera);
  }

  // Where a world point lands on the canvas, in CSS pixels from its top left; null behind the
  // camera.
  project(point, camera = this.camera) {
    const projected = new THREE.Vector3(point.x, point.y, point.z).project(camera);
    if (projected.z > 1 || projected.z < -1) {
      return null;
    }
    return {
      x: ((projected.x + 1) / 2) * this.canvas.clientWidth,
      y: ((1 - projected.y) / 2) * this.canvas.clientHeight,
    };
  }
}
