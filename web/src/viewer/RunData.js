// The run a viewer page carries: its summary and events (JSON) and its replay.glb (base64), in
// script elements that `tovra-sim view` wrote into the page.

export function readRunData(document) {
  const run = JSON.parse(document.getElementById('tovra-run').textContent);
  const text = document.getElementById('tovra-replay').textContent.trim();
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) {
    bytes[i] = binary.charCodeAt(i);
  }
  return { summary: run.summary ?? {}, events: run.events ?? [], replay: bytes.buffer };
}

// The events the timeline marks, with their colours and the words the page uses.
export const kMarkedEvents = {
  jump: { colour: '#ffb347', label: 'jump' },
  landing: { colour: '#c08bff', label: 'landing' },
  teleport: { colour: '#66e0ff', label: 'teleport' },
  focus: { colour: '#ffe066', label: 'focus' },
  interact: { colour: '#ff6f91', label: 'interact' },
  haptic: { colour: '#7dff9a', label: 'haptic' },
};

// Every kind of event events.jsonl holds, as the page names it (plural, for its filter) and
// the line it shows for one. A kind the page does not know shows its name and its fields.
const kEventKinds = {
  connect: { label: 'connections', line: (e) => `${e.device} connected` },
  disconnect: { label: 'connections', line: (e) => `${e.device} disconnected` },
  action: {
    label: 'recorded actions',
    line: (e) => `${e.action} ${e.object ?? ''}${e.detail ? `: ${e.detail}` : ''}${e.applied === false ? ' (not applied)' : ''}`,
  },
  jump: { label: 'jumps', line: (e) => `jump from ${point(e.position)}` },
  landing: {
    label: 'landings',
    line: (e) => `landing at ${Number(e.vertical_speed ?? e.verticalSpeed ?? 0).toFixed(2)} m/s`,
  },
  teleport: { label: 'teleports', line: (e) => `teleport to ${point(e.to)}` },
  focus: { label: 'focus and blur', line: (e) => `focus ${e.object}${handAndInteractor(e)}` },
  blur: { label: 'focus and blur', line: (e) => `blur ${e.object}${handAndInteractor(e)}` },
  interact: { label: 'interactions', line: (e) => `interact ${e.object}${handAndInteractor(e)}` },
  haptic: { label: 'haptics', line: (e) => `haptic ${e.device} ${e.amplitude} for ${e.duration} s` },
  snapStep: { label: 'snap turns', line: (e) => `snap turn ${signed(e.degrees)}° ${e.axis}` },
  rollToggle: { label: 'roll mode', line: (e) => `roll mode ${e.roll ? 'on' : 'off'}` },
  reset: { label: 'resets', line: (e) => `reset ${e.what} to upright` },
  active: { label: 'objects on/off', line: (e) => `${e.object} switched ${e.active ? 'on' : 'off'}` },
  text: { label: 'label texts', line: (e) => `${lastName(e.object)}: “${e.text}”` },
  ray: {
    label: 'ray switches',
    line: (e) => `${e.hand} hand: ${e.ray === 'none' ? 'no ray' : `${e.ray} ray`}`,
  },
  target: {
    label: 'targets',
    line: (e) => (e.object ? `target ${e.object} (priority ${Number(e.priority).toFixed(2)})` : 'no target'),
  },
  input: {
    label: 'inputs',
    line: (e) => `${lastName(e.setting) || e.source} ${e.phase} (${e.object}${e.component ? ` ${e.component}` : ''})`,
  },
  log: { label: 'log lines', line: (e) => `${e.level}: ${e.text}` },
};

function point(value) {
  return Array.isArray(value) ? value.map((n) => Number(n).toFixed(2)).join(', ') : String(value ?? '');
}

function signed(value) {
  const number = Number(value);
  return number > 0 ? `+${number}` : String(number);
}

function lastName(path) {
  return String(path ?? '').split('/').pop();
}

function handAndInteractor(event) {
  return event.hand ? ` (${event.hand} ${event.interactor || 'hand'})` : '';
}

function fields(event) {
  return Object.entries(event)
    .filter(([key]) => key !== 'time' && key !== 'frame' && key !== 'event')
    .map(([key, value]) => `${key} ${typeof value === 'object' ? JSON.stringify(value) : value}`)
    .join(', ');
}

export function describeEvent(event) {
  const kind = kEventKinds[event.event];
  if (kind) {
    return kind.line(event);
  }
  const rest = fields(event);
  return rest ? `${event.event}: ${rest}` : String(event.event);
}

// The filter's name for an event's kind.
export function eventKindLabel(kind) {
  return kEventKinds[kind]?.label ?? kind;
}
