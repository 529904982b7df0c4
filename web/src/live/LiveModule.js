// The live session's WebAssembly module (sim/LiveModule.cpp, built as tovra-live.js and
// tovra-live.wasm beside the page) behind a small JavaScript face: start, write a frame's input,
// step, read the impulses, the player, the world and its poses, the recording.

const kDeviceCount = 3;

export class LiveModule {
  static async load() {
    if (typeof globalThis.createTovraLive !== 'function') {
      throw new Error('tovra-live.js did not load: the page needs the files `make web` puts beside it');
    }
    return new LiveModule(await globalThis.createTovraLive());
  }

  constructor(module) {
    this.module = module;
    this.stride = module._tovra_live_input_stride();
  }

  start(rate = 90, seed = 1) {
    if (!this.module._tovra_live_start(rate, seed)) {
      throw new Error(`the live session could not start: ${this.string(this.module._tovra_live_error())}`);
    }
  }

  // The input buffer, a Float32Array over the module's memory (renewed when the memory grows).
  input() {
    const pointer = this.module._tovra_live_input();
    return new Float32Array(this.module.HEAPF32.buffer, pointer, kDeviceCount * this.stride);
  }

  step() {
    this.module._tovra_live_step();
  }

  // [{slot, channel, amplitude, duration}] with slot 1 the left and 2 the right controller,
  // duration in seconds.
  impulses() {
    const pointer = this.module._tovra_live_impulses() / 4;
    const heap = this.module.HEAPF32;
    const list = [];
    for (let i = 0; i < heap[pointer]; ++i) {
      const at = pointer + 1 + 4 * i;
      list.push({ slot: heap[at], channel: heap[at + 1], amplitude: heap[at + 2], duration: heap[at + 3] });
    }
    return list;
  }

  // In the engine's frame: feet on the floor under `root`, y up, z forward.
  player() {
    const at = this.module._tovra_live_player() / 4;
    const v = this.module.HEAPF32.subarray(at, at + 16);
    return {
      root: { x: v[0], y: v[1], z: v[2] },
      feetHeight: v[3],
      grounded: v[4] !== 0,
      head: { x: v[5], y: v[6], z: v[7] },
      time: v[8],
      standingHeight: v[9],
      leftHand: { x: v[10], y: v[11], z: v[12] },
      rightHand: { x: v[13], y: v[14], z: v[15] },
    };
  }

  frames() {
    return this.module._tovra_live_frames();
  }

  requestMovement(movement) {
    this.module._tovra_live_request_movement(movement);
  }

  movement() {
    return this.module._tovra_live_movement();
  }

  // The world's glTF binary (the replay's nodes), as an ArrayBuffer of its own.
  world() {
    const pointer = this.module._tovra_live_world();
    const length = this.module._tovra_live_world_size();
    if (length === 0) {
      throw new Error(`the world could not be drawn: ${this.string(this.module._tovra_live_error())}`);
    }
    return this.module.HEAPU8.slice(pointer, pointer + length).buffer;
  }

  // Float32Array of 11 floats a node (engine frame, local): position, rotation xyzw, scale,
  // stretch. A view into the module's memory, valid until the next call.
  poses() {
    const pointer = this.module._tovra_live_poses() / 4;
    const nodes = this.module._tovra_live_pose_count();
    return this.module.HEAPF32.subarray(pointer, pointer + 11 * nodes);
  }

  end() {
    this.module._tovra_live_end();
  }

  recording() {
    return this.string(this.module._tovra_live_recording());
  }

  trace() {
    return this.string(this.module._tovra_live_trace());
  }

  events() {
    return this.string(this.module._tovra_live_events());
  }

  string(pointer) {
    return this.module.UTF8ToString(pointer);
  }
}
