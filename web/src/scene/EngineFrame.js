// The engine's frame is left-handed (x right, y up, z forward); glTF and three.js are
// right-handed. replay.glb is written with x mirrored, so a point in the three.js scene is the
// engine's point with x negated. Pages report positions in the engine's frame, as trace.csv
// and the events give them.

export function engineFromScene(vector) {
  return { x: -vector.x, y: vector.y, z: vector.z };
}

export function sceneFromEngine(point) {
  return { x: -point.x, y: point.y, z: point.z };
}
