// A run's events ordered by frame, for finding the latest one at a frame and the next or
// previous one from it by binary search: a seek costs the same however many events came before.

export class EventIndex {
  // `events`: objects with a `frame`; kept in the order of their frames (a stable sort, so
  // events of one frame keep the order they happened in).
  constructor(events) {
    this.events = events.map((event, order) => ({ event, order }))
      .sort((a, b) => a.event.frame - b.event.frame || a.order - b.order)
      .map(({ event }) => event);
    this.frames = Float64Array.from(this.events, (event) => event.frame);
  }

  get length() {
    return this.events.length;
  }

  // How many events happen at or before `frame`.
  countUpTo(frame) {
    return this.firstWhere((eventFrame) => eventFrame > frame);
  }

  // How many events happen before `frame`.
  countBefore(frame) {
    return this.firstWhere((eventFrame) => eventFrame >= frame);
  }

  // The index of the latest event at or before `frame`, or -1 before the first.
  latestAt(frame) {
    return this.countUpTo(frame) - 1;
  }

  // The first event after `frame`, or null.
  after(frame) {
    return this.events[this.countUpTo(frame)] ?? null;
  }

  // The last event before `frame`, or null.
  before(frame) {
    return this.events[this.countBefore(frame) - 1] ?? null;
  }

  // The first index whose frame passes `test` (which, over the sorted frames, is false and
  // then true), or the length when none does.
  firstWhere(test) {
    let low = 0;
    let high = this.frames.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (test(this.frames[middle])) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  }
}
