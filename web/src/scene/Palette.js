// The colours every Tovra page draws with, so the viewer and the live page look alike and
// tests can tell the scene from the background.

export const Palette = {
  background: 0x1d2230,
  ground: 0x2a3142,
  grid: 0x46506a,
  // Static colliders by layer (a scene's layer 0..31 picks one, round the list).
  layers: [0x8f98a8, 0x7aa27a, 0xa08c6e, 0x6e8fb0, 0xa07aa0, 0x6ea8a0, 0xb0a05a, 0x9a6e6e],
  trigger: 0x5ac8fa,
  interactable: 0xf0a030,
  focused: 0xffe066,
  body: 0x4a90d9,
  bone: 0xe8e2d0,
  head: 0xf5f0e6,
  leftHand: 0xe05a5a,
  rightHand: 0x5ad07a,
  ray: 0xfff27a,
  teleport: 0x66e0ff,
};
