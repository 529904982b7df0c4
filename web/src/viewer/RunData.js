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

export function describeEvent(event) {
  switch (event.event) {
    case 'focus':
    case 'blur':
    case 'interact':
      return `${event.event} ${event.object}${event.hand ? ` (${event.hand} ${event.interactor || 'hand'})` : ''}`;
    case 'haptic':
      return `haptic ${event.device} ${event.amplitude} for ${event.duration} s`;
    case 'landing':
      return `landing at ${Number(event.vertical_speed ?? event.verticalSpeed ?? 0).toFixed(2)} m/s`;
    default:
      return event.event;
  }
}
