/*
 * Plots feet and head height against time as a Drawing of lines, text and circles. Build first
 * finds the height range of the points, then fixes one mapping from time and height to picture
 * coordinates, which the grid, both curves and the event markers share. The points must be in time
 * order, because the markers look up their height by binary search.
 */
#include "sim/ProfilePicture.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "sim/MapPicture.h"

namespace sim {

namespace {

constexpr double kWidth = 1000;
constexpr double kHeight = 420;
constexpr double kLeft = 60;
constexpr double kRight = 20;
constexpr double kTop = 40;
constexpr double kBottom = 40;

const Rgb kFeet{0.10, 0.35, 0.85};
const Rgb kHead{0.10, 0.60, 0.25};
const Rgb kLanding{0.85, 0.10, 0.10};
const Rgb kJump{0.95, 0.55, 0.05};
const Rgb kGrid{0.90, 0.90, 0.90};
const Rgb kInk{0.15, 0.15, 0.15};

}  // namespace

Drawing ProfilePicture::Build(const std::vector<HistoryPoint>& points,
                              const std::vector<Event>& events, double durationSeconds,
                              const std::string& title) {
    // Starting from 0 to 2 keeps the ground and a standing height in view even for flat or empty
    // data. With the margins the range is at least 2.5, so the division in `at` cannot be by zero.
    // Infinite and NaN heights are left out, as one would spoil the scale.
    double low = 0;
    double high = 2;
    for (const HistoryPoint& point : points) {
        for (double value : {double(point.feetHeight), double(point.headHeight)}) {
            if (std::isfinite(value)) {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
    }
    low -= 0.25;
    high += 0.25;
    const double seconds = durationSeconds > 0 ? durationSeconds : 1;
    const double plotWidth = kWidth - kLeft - kRight;
    const double plotHeight = kHeight - kTop - kBottom;
    // Picture y grows downwards, hence high - height. With the default range of -0.25 to 2.25, a
    // height of 1 lands at 40 + 1.25 / 2.5 * 340 = 210; halfway through the run, x is 60 + 0.5 *
    // 920 = 520.
    auto at = [&](double time, double height) {
        return Point{kLeft + time / seconds * plotWidth,
                     kTop + (high - height) / (high - low) * plotHeight};
    };

    Drawing drawing;
    drawing.width = kWidth;
    drawing.height = kHeight;

    const double heightStep = NiceStep((high - low) / 6);
    for (double tick = std::ceil(low / heightStep); tick * heightStep <= high; tick += 1) {
        // Ticks are counted, not summed, so 0 reads "0 m" and not "-0 m" or "1e-17 m".
        const double h = tick == 0 ? 0.0 : tick * heightStep;
        drawing.Add(LineShape{at(0, h), at(seconds, h), Stroke{kGrid, 1}});
        drawing.Add(TextShape{Point{kLeft - 6, at(0, h).y + 4}, fmt::format("{:g} m", h), 11, kInk,
                              TextAnchor::End});
    }
    const double timeStep = NiceStep(seconds / 10);
    // The small tolerance keeps the tick at the very end when rounding pushes it over, as 3 * 0.1
    // is slightly more than 0.3.
    for (double tick = 0; tick * timeStep <= seconds + 1e-9; tick += 1) {
        const double t = tick * timeStep;
        drawing.Add(LineShape{at(t, low), at(t, high), Stroke{kGrid, 1}});
        drawing.Add(TextShape{Point{at(t, low).x, kHeight - kBottom + 16}, fmt::format("{:g} s", t),
                              11, kInk, TextAnchor::Middle});
    }

    PathShape feet;
    feet.stroke = Stroke{kFeet, 2};
    PathShape head;
    head.stroke = Stroke{kHead, 2};
    for (const HistoryPoint& point : points) {
        feet.points.push_back(at(point.time, point.feetHeight));
        head.points.push_back(at(point.time, point.headHeight));
    }
    drawing.Add(feet);
    drawing.Add(head);

    // Markers sit on the feet line at the event's time.
    auto feetAt = [&](float time) {
        // Takes the first point at or after the event without interpolating. An event later than
        // the last point gets that point's height, and no points at all give 0.
        auto after = std::lower_bound(points.begin(), points.end(), time,
                                      [](const HistoryPoint& p, float t) { return p.time < t; });
        if (after == points.end()) {
            return points.empty() ? 0.0 : double(points.back().feetHeight);
        }
        return double(after->feetHeight);
    };
    for (const Event& event : events) {
        const bool landing = std::holds_alternative<LandingEvent>(event.data);
        const bool jump = std::holds_alternative<JumpEvent>(event.data);
        if (landing || jump) {
            CircleShape marker;
            marker.centre = at(event.time, feetAt(event.time));
            marker.radius = 5;
            marker.fill = landing ? kLanding : kJump;
            marker.stroked = true;
            marker.stroke = Stroke{kInk, 1};
            drawing.Add(marker);
        }
    }

    drawing.Add(TextShape{Point{kLeft, 24}, title, 15, kInk});
    drawing.Add(TextShape{Point{kWidth - kRight, 24},
                          "feet (blue), head (green), jumps (orange), landings (red)", 11, kInk,
                          TextAnchor::End});
    return drawing;
}

}  // namespace sim
