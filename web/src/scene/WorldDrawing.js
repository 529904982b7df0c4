// Draws a Tovra world from its glTF form (replay.glb, or the same nodes made by the live page):
// adds the nodes to a stage, finds them by the role each carries in its extras ("root",
// "head", "left-hand", "right-hand", "body", "bone", "ray", "ray-hit", "teleport-spot",
// "interactable", "focus", "collider"), puts a grid on the floor and gives the player's eye
// view. Whoever drives the poses (the viewer's animation, the live page's simulation) moves
// the nodes; this module only draws them.

import * as THREE from 'three';
import { engineFromScene } from './EngineFrame.js';

// Looking along the head's forward: three.js cameras look along their -z, the head along +z.
const kTurnAround = new THREE.Quaternion().setFromAxisAngle(new THREE.Vector3(0, 1, 0), Math.PI);

export class WorldDrawing {
  constructor(stage, root) {
    this.stage = stage;
    this.root = root;
    this.byRole = new Map();
    this.byName = new Map();
    root.traverse((object) => {
      const tovra = object.userData?.tovra;
      if (object.name && !this.byName.has(object.name)) {
        this.byName.set(object.name, object);
      }
      if (tovra?.role) {
        if (!this.byRole.has(tovra.role)) {
          this.byRole.set(tovra.role, []);
        }
        this.byRole.get(tovra.role).push(object);
      }
      if (object.isSkinnedMesh) {
        // An avatar's body is placed by its bones, away from the bounds it was bound in, which
        // would have three.js cull it once the player walks off.
        object.frustumCulled = false;
      }
      if (object.isLine) {
        // Rays stay visible from any distance and over what they pass.
        object.material.depthTest = false;
        object.renderOrder = 2;
      }
    });
    stage.scene.add(root);
    this.addFloorGrid();
  }

  // The first node with that role (and detail, e.g. "left"), or null.
  node(role, detail) {
    const nodes = this.byRole.get(role) ?? [];
    return nodes.find((node) => detail === undefined || node.userData.tovra.detail === detail) ?? null;
  }

  nodes(role) {
    return this.byRole.get(role) ?? [];
  }

  // Where a node is, in the engine's frame.
  worldPosition(node) {
    this.root.updateMatrixWorld(true);
    return engineFromScene(node.getWorldPosition(new THREE.Vector3()));
  }

  setRoleVisible(role, visible) {
    for (const node of this.nodes(role)) {
      node.visible = visible;
    }
  }

  // Puts `camera` at the player's eyes, looking where the head looks.
  placeAtEyes(camera) {
    const head = this.node('head');
    if (!head) {
      return false;
    }
    this.root.updateMatrixWorld(true);
    head.matrixWorld.decompose(camera.position, camera.quaternion, new THREE.Vector3());
    camera.quaternion.multiply(kTurnAround);
    camera.updateMatrixWorld(true);
    return true;
  }

  // A grid on the top of the largest collider (the floor), so distances read at a glance.
  addFloorGrid() {
    let floor = null;
    let largest = 0;
    this.root.updateMatrixWorld(true);
    for (const collider of this.nodes('collider')) {
      const box = new THREE.Box3().setFromObject(collider);
      const size = box.getSize(new THREE.Vector3());
      if (size.x * size.z > largest) {
        largest = size.x * size.z;
        floor = box;
      }
    }
    if (!floor) {
      return;
    }
    const size = floor.getSize(new THREE.Vector3());
    const centre = floor.getCenter(new THREE.Vector3());
    this.stage.addGrid({ x: centre.x, z: centre.z }, Math.max(size.x, size.z), floor.max.y + 0.003, 0x6a7388);
  }
}
