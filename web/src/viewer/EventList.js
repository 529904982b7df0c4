// The side panel's list of events, drawn as a window: only the rows in view (and a few either
// side) are elements, laid out at fixed heights inside a sizer as tall as the whole list. Marking
// the current event and keeping it in view touch those few rows, so a run's thousands of label
// texts cost a seek nothing.

// Matches `#events li` in viewer.css.
export const kEventRowHeight = 20;
// Rows made beyond each edge of the view, so a short scroll shows no gap.
const kSpareRows = 8;

export class EventList {
  // `list`: the scrolling element. `row(event)`: fills a new row element for an event.
  // `onPick(event)`: a row was clicked.
  constructor(list, { row, onPick }) {
    this.list = list;
    this.row = row;
    this.onPick = onPick;
    this.events = [];
    this.current = -1;
    this.top = 0;
    this.height = list.clientHeight;
    this.shown = { first: 0, last: -1, current: -1 };
    this.sizer = document.createElement('li');
    this.sizer.className = 'sizer';
    this.sizer.setAttribute('aria-hidden', 'true');
    list.addEventListener('scroll', () => {
      this.top = list.scrollTop;
      this.draw();
    });
    // The view's height, known without asking for a layout on every seek.
    new ResizeObserver(([entry]) => {
      this.height = entry.contentRect.height;
      this.draw();
    }).observe(list);
  }

  // Shows these events (in order) with none of them current.
  show(events) {
    this.events = events;
    this.current = -1;
    this.shown = { first: 0, last: -1, current: -1 };
    this.sizer.style.height = `${events.length * kEventRowHeight}px`;
    this.list.replaceChildren(this.sizer);
    this.top = 0;
    this.list.scrollTop = 0;
    this.draw();
  }

  // Marks the event at `index` (-1: none) and scrolls it into view when it is not.
  setCurrent(index) {
    if (index === this.current) {
      return;
    }
    this.current = index;
    if (index >= 0) {
      const rowTop = index * kEventRowHeight;
      const rowBottom = rowTop + kEventRowHeight;
      if (rowTop < this.top) {
        this.scrollTo(rowTop);
      } else if (rowBottom > this.top + this.height) {
        this.scrollTo(rowBottom - this.height);
      }
    }
    this.draw();
  }

  scrollTo(top) {
    this.top = Math.max(0, Math.min(top, this.events.length * kEventRowHeight - this.height));
    this.list.scrollTop = this.top;
  }

  // Makes the rows of the window in view (again) when the window or the current row moved.
  draw() {
    const first = Math.max(0, Math.floor(this.top / kEventRowHeight) - kSpareRows);
    const last = Math.min(this.events.length - 1, Math.ceil((this.top + this.height) / kEventRowHeight) + kSpareRows);
    if (first === this.shown.first && last === this.shown.last && this.current === this.shown.current) {
      return;
    }
    this.shown = { first, last, current: this.current };
    const rows = [this.sizer];
    for (let index = first; index <= last; ++index) {
      const event = this.events[index];
      const item = this.row(event);
      item.style.top = `${index * kEventRowHeight}px`;
      item.classList.toggle('current', index === this.current);
      item.addEventListener('click', () => this.onPick(event));
      rows.push(item);
    }
    this.list.replaceChildren(...rows);
  }
}
