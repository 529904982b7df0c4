// Reads an XR frame into the live module's input buffer (layout in sim/LiveModule.cpp): the
// viewer pose, and each controller's target ray, grip and gamepad. Controllers come and go with
// the session's input-source changes (only tracked pointers held in a hand count); a device
// whose pose is lost for a frame keeps its last one rather than going away.

const kMaxButtons = 8;
const kMaxAxes = 4;
const kButtonsAt = 17;
const kAxesAt = kButtonsAt + 1 + 3 * kMaxButtons;
const kSlots = { left: 1, right: 2 };

export class XRInput {
  constructor(session) {
    this.sources = new Map();
    // The last poses seen, by 'viewer', 'left', 'right' (and 'left-grip', 'right-grip').
    this.last = new Map();
    for (const source of session.inputSources) {
      this.add(source);
    }
    session.addEventListener('inputsourceschange', (event) => {
      for (const source of event.removed) {
        if (this.sources.get(source.handedness) === source) {
          this.sources.delete(source.handedness);
          this.last.delete(source.handedness);
          this.last.delete(`${source.handedness}-grip`);
        }
      }
      for (const source of event.added) {
        this.add(source);
      }
    });
  }

  add(source) {
    if (source.targetRayMode === 'tracked-pointer' && source.handedness in kSlots) {
      this.sources.set(source.handedness, source);
      this.last.delete(source.handedness);
      this.last.delete(`${source.handedness}-grip`);
    }
  }

  // This frame's pose, or the last one seen under `key`; null before the first.
  pose(key, pose) {
    if (pose) {
      const { position: p, orientation: o } = pose.transform;
      this.last.set(key, [p.x, p.y, p.z, o.x, o.y, o.z, o.w]);
    }
    return this.last.get(key) ?? null;
  }

  source(handedness) {
    return this.sources.get(handedness) ?? null;
  }

  write(frame, space, buffer, stride) {
    buffer.fill(0);
    const viewer = this.pose('viewer', frame.getViewerPose(space));
    if (viewer) {
      buffer[0] = 1;
      buffer.set(viewer, 1);
    }
    for (const [handedness, slot] of Object.entries(kSlots)) {
      const source = this.sources.get(handedness);
      if (!source) {
        continue;
      }
      const block = slot * stride;
      const ray = this.pose(handedness, frame.getPose(source.targetRaySpace, space));
      if (!ray) {
        continue;
      }
      buffer[block] = 1;
      buffer.set(ray, block + 1);
      const grip = source.gripSpace
        ? this.pose(`${handedness}-grip`, frame.getPose(source.gripSpace, space))
        : null;
      if (grip) {
        buffer[block + 8] = 1;
        buffer.set(grip, block + 9);
      }
      const gamepad = source.gamepad;
      if (!gamepad) {
        continue;
      }
      const buttons = Math.min(gamepad.buttons.length, kMaxButtons);
      buffer[block + 16] = buttons;
      for (let i = 0; i < buttons; ++i) {
        const button = gamepad.buttons[i];
        buffer.set([button.value, button.pressed ? 1 : 0, button.touched ? 1 : 0], block + kButtonsAt + 3 * i);
      }
      const axes = Math.min(gamepad.axes.length, kMaxAxes);
      buffer[block + kAxesAt - 1] = axes;
      for (let i = 0; i < axes; ++i) {
        // A missing axis reads null; the module takes a non-number as centred.
        buffer[block + kAxesAt + i] = typeof gamepad.axes[i] === 'number' ? gamepad.axes[i] : NaN;
      }
    }
  }
}
