// A page that draws one box on the shared stage, for the stage's own browser test.

import * as THREE from 'three';
import { Palette } from '../../src/scene/Palette.js';
import { Stage } from '../../src/scene/Stage.js';

const stage = new Stage(document.getElementById('view'), { preserveDrawingBuffer: true });
stage.addGrid();
const box = new THREE.Mesh(
  new THREE.BoxGeometry(0.5, 0.5, 0.5),
  new THREE.MeshBasicMaterial({ color: Palette.interactable }),
);
box.position.set(0, 1, 0);
stage.scene.add(box);
stage.fitToCanvas();
stage.render();

window.tovraTest = { ready: true, boxOnScreen: stage.project(box.position) };
