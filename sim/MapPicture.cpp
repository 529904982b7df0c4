/*
 * Draws a run seen from above: the scene's shapes, the player's path, teleports, interactions and
 * debug lines, with a grid and a scale bar. Build first gathers the bounds of what matters, makes
 * from them a Frame that maps world x and z to picture coordinates, and then adds shapes to the
 * drawing from the bottom layer up. The order of adding is the layering, so moving a block changes
 * what covers what. NiceStep picks the round distances for both the grid and the scale bar.
 */
#include "sim/MapPicture.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace sim {

namespace {

constexpr double kMargin = 40;
constexpr double kTitleBand = 28;
// The longer side of the mapped area in picture units, before the margins and the title band are
// added.
constexpr double kLargestSide = 1000;

const Rgb kGrid{0.80, 0.82, 0.85, 0.6};
const Rgb kWallFill{0.45, 0.48, 0.53, 0.9};
const Rgb kStepFill{0.72, 0.75, 0.79, 0.9};
const Rgb kFloorFill{0.93, 0.94, 0.95, 1.0};
const Rgb kWallEdge{0.25, 0.27, 0.30};
const Rgb kTrigger{0.30, 0.55, 0.30};
const Rgb kPath{0.10, 0.35, 0.85};
const Rgb kTeleport{0.60, 0.20, 0.70};
const Rgb kFocus{0.95, 0.75, 0.10};
const Rgb kInteract{0.90, 0.40, 0.05};
const Rgb kStart{0.10, 0.65, 0.20};
const Rgb kEnd{0.85, 0.10, 0.10};
const Rgb kInk{0.15, 0.15, 0.15};

// Starts inside out, minimum above maximum, so the first point sets all four sides and Empty can
// tell that none was added. A single point has equal minimum and maximum and is not empty.
struct Bounds {
    double minX = 1e300, maxX = -1e300, minZ = 1e300, maxZ = -1e300;

    void Add(double x, double z) {
        // One infinite coordinate would stretch the frame without end, so such points are left out
        // whole, even if the other coordinate is fine.
        if (!std::isfinite(x) || !std::isfinite(z)) {
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
    bool Empty() const { return minX > maxX; }
};

class Frame {
public:
    // One scale serves both directions, so shapes keep their proportions. For x from 0 to 10 and z
    // from 0 to 4 the half sizes are 6 and 3, the scale is 1000 / 6 / 2, about 83.3 units a metre,
    // and the picture is 1080 wide and 608 high.
    Frame(Bounds bounds) {
        if (bounds.Empty()) {
            bounds = Bounds{-2, 2, -2, 2};
        }
        // Some room around everything, and never less than a few metres across.
        const double cx = (bounds.minX + bounds.maxX) / 2;
        const double cz = (bounds.minZ + bounds.maxZ) / 2;
        const double halfX = std::max((bounds.maxX - bounds.minX) / 2 + 1, 2.0);
        const double halfZ = std::max((bounds.maxZ - bounds.minZ) / 2 + 1, 2.0);
        minX_ = cx - halfX;
        maxZ_ = cz + halfZ;
        scale_ = kLargestSide / std::max(halfX, halfZ) / 2;
        width_ = halfX * 2 * scale_ + 2 * kMargin;
        height_ = halfZ * 2 * scale_ + 2 * kMargin + kTitleBand;
        extentX_ = halfX * 2;
        extentZ_ = halfZ * 2;
    }

    // Picture y grows downwards while z should point up, so y is measured from the largest z. In
    // the example above the corner x -1, z 5 lands at 40, 68, just inside the margin and below the
    // title band.
    Point At(double x, double z) const {
        return Point{kMargin + (x - minX_) * scale_, kTitleBand + kMargin + (maxZ_ - z) * scale_};
    }
    double Scale() const { return scale_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    double MinX() const { return minX_; }
    double MaxZ() const { return maxZ_; }
    double ExtentX() const { return extentX_; }
    double ExtentZ() const { return extentZ_; }

private:
    double minX_ = 0, maxZ_ = 0, scale_ = 1, width_ = 0, height_ = 0, extentX_ = 0, extentZ_ = 0;
};

CircleShape Dot(Point centre, double radius, Rgb fill) {
    CircleShape dot;
    dot.centre = centre;
    dot.radius = radius;
    dot.fill = fill;
    return dot;
}

// Alpha is kept at 0.2 or more, so a debug line drawn with a transparent colour still shows.
Rgb FromColor(const engine::Color& color) {
    return Rgb{std::clamp(double(color.r), 0.0, 1.0), std::clamp(double(color.g), 0.0, 1.0),
               std::clamp(double(color.b), 0.0, 1.0), std::clamp(double(color.a), 0.2, 1.0)};
}

void DrawGrid(Drawing& drawing, const Frame& frame) {
    const double step = NiceStep(std::max(frame.ExtentX(), frame.ExtentZ()) / 12);
    // Lines start at the first multiple of the step inside the frame, so they fall on round world
    // coordinates: from -1.3 with a step of 0.5 the first is at -1. The small allowance in the
    // loop keeps the last line when repeated adding overshoots slightly.
    const double x0 = std::ceil(frame.MinX() / step) * step;
    for (double x = x0; x <= frame.MinX() + frame.ExtentX() + 1e-9; x += step) {
        drawing.Add(LineShape{frame.At(x, frame.MaxZ()),
                              frame.At(x, frame.MaxZ() - frame.ExtentZ()), Stroke{kGrid, 1}});
    }
    const double zLow = frame.MaxZ() - frame.ExtentZ();
    for (double z = std::ceil(zLow / step) * step; z <= frame.MaxZ() + 1e-9; z += step) {
        drawing.Add(LineShape{frame.At(frame.MinX(), z),
                              frame.At(frame.MinX() + frame.ExtentX(), z), Stroke{kGrid, 1}});
    }
}

void DrawScaleBar(Drawing& drawing, const Frame& frame) {
    // Aims for a fifth of the width, rounded up to a round number: 12 m across gives 2.4, so the
    // bar stands for 5 m.
    const double metres = NiceStep(frame.ExtentX() / 5);
    const Point left{kMargin, frame.Height() - kMargin / 2};
    const Point right{left.x + metres * frame.Scale(), left.y};
    drawing.Add(LineShape{left, right, Stroke{kInk, 3}});
    drawing.Add(LineShape{Point{left.x, left.y - 5}, Point{left.x, left.y + 5}, Stroke{kInk, 2}});
    drawing.Add(
        LineShape{Point{right.x, right.y - 5}, Point{right.x, right.y + 5}, Stroke{kInk, 2}});
    drawing.Add(TextShape{Point{right.x + 8, right.y + 4}, fmt::format("{} m", metres), 12, kInk});
    drawing.Add(TextShape{Point{frame.Width() - kMargin, frame.Height() - kMargin / 2 + 4},
                          "x right, z up", 11, kInk, TextAnchor::End});
}

}  // namespace

// Rounds up to 1, 2 or 5 times a power of ten: 0.3 becomes 0.5, 2.4 becomes 5 and 7 becomes 10.
double NiceStep(double rough) {
    // Written as a negation so that NaN is caught along with zero and negative values, before the
    // logarithm.
    if (!(rough > 0) || !std::isfinite(rough)) {
        return 1;
    }
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        // The tolerance lets a value that is a hair above a round step through rounding still get
        // that step, not the next one.
        if (factor * power >= rough * (1 - 1e-9)) {
            return factor * power;
        }
    }
    return 10 * power;
}

Drawing MapPicture::Build(const MapInputs& inputs) {
    static const std::vector<HistoryPoint> kNoPath;
    static const std::vector<MapShape> kNoShapes;
    static const std::vector<DebugLine> kNoLines;
    static const std::vector<Event> kNoEvents;
    // A null input counts as an empty list, so the code below needs no null checks.
    const auto& path = inputs.path ? *inputs.path : kNoPath;
    const auto& shapes = inputs.shapes ? *inputs.shapes : kNoShapes;
    const auto& lines = inputs.debugLines ? *inputs.debugLines : kNoLines;
    const auto& events = inputs.events ? *inputs.events : kNoEvents;

    // The path and what happened along it set the frame; scenery far away does not shrink it
    // to nothing, so shapes count only within a few metres of the path.
    Bounds bounds;
    for (const HistoryPoint& point : path) {
        bounds.Add(point.root.x, point.root.z);
    }
    // Copied before any shape is added: nearness is measured from the path alone, so one shape
    // can't pull in the next. Without a path every shape counts.
    const Bounds pathBounds = bounds;
    constexpr double kNear = 4;
    auto nearPath = [&](double x, double z) {
        return pathBounds.Empty() || (x > pathBounds.minX - kNear && x < pathBounds.maxX + kNear &&
                                      z > pathBounds.minZ - kNear && z < pathBounds.maxZ + kNear);
    };
    for (const MapShape& shape : shapes) {
        if (shape.kind == MapShape::Kind::Circle) {
            if (nearPath(shape.centre.x, shape.centre.y)) {
                bounds.Add(shape.centre.x - shape.radius, shape.centre.y - shape.radius);
                bounds.Add(shape.centre.x + shape.radius, shape.centre.y + shape.radius);
            }
        } else {
            // Corners are tested one by one. With a path ending at x = 5, a wall from 0 to 50 adds
            // its near corners but not those at 50, which lie beyond 9; the wall is still drawn
            // whole and runs past the mapped area.
            for (const engine::Vector2& corner : shape.outline) {
                if (nearPath(corner.x, corner.y)) {
                    bounds.Add(corner.x, corner.y);
                }
            }
        }
    }
    // A teleport's target counts however far it lies from the path.
    for (const Event& event : events) {
        if (const auto* teleport = std::get_if<TeleportEvent>(&event.data)) {
            bounds.Add(teleport->to.x, teleport->to.z);
        }
    }
    const Frame frame(bounds);

    Drawing drawing;
    drawing.width = frame.Width();
    drawing.height = frame.Height();

    // Floors first and lightest, then what one steps onto, then walls on top; the grid goes
    // over the floors so it stays visible.
    float lowestTop = 1e30f;
    for (const MapShape& shape : shapes) {
        lowestTop = std::min(lowestTop, shape.top);
    }
    // Heights are measured from the lowest top in the scene, not from zero: with the lowest at 1,
    // a top at 1.02 is a floor, 1.3 a step and 3 a wall.
    auto fillOf = [&](const MapShape& shape) {
        const float height = shape.top - lowestTop;
        return height < 0.05f ? kFloorFill : height < 0.6f ? kStepFill : kWallFill;
    };
    std::vector<const MapShape*> ordered;
    for (const MapShape& shape : shapes) {
        ordered.push_back(&shape);
    }
    // Lower tops come first so higher ones cover them; shapes of equal height keep their input
    // order, which makes the picture repeatable.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const MapShape* a, const MapShape* b) { return a->top < b->top; });
    bool gridDrawn = false;

    for (const MapShape* shapePointer : ordered) {
        const MapShape& shape = *shapePointer;
        // The same 0.05 that ends the floors in fillOf; change both together, or the grid no
        // longer falls between floors and steps.
        if (!gridDrawn && shape.top - lowestTop >= 0.05f) {
            DrawGrid(drawing, frame);
            gridDrawn = true;
        }
        if (shape.kind == MapShape::Kind::Circle) {
            CircleShape circle;
            circle.centre = frame.At(shape.centre.x, shape.centre.y);
            // At least one unit, so a tiny post doesn't vanish in a large scene.
            circle.radius = std::max(1.0, shape.radius * frame.Scale());
            // Triggers are only outlined, so what lies beneath them stays visible.
            circle.filled = !shape.trigger;
            circle.fill = fillOf(shape);
            circle.stroked = true;
            circle.stroke = Stroke{shape.trigger ? kTrigger : kWallEdge, 1.5, shape.trigger};
            drawing.Add(circle);
        } else if (!shape.outline.empty()) {
            PathShape outline;
            for (const engine::Vector2& corner : shape.outline) {
                outline.points.push_back(frame.At(corner.x, corner.y));
            }
            outline.closed = true;
            outline.filled = !shape.trigger;
            outline.fill = fillOf(shape);
            outline.stroke = Stroke{shape.trigger ? kTrigger : kWallEdge, 1.5, shape.trigger};
            drawing.Add(outline);
        }
    }

    // Still undrawn when there are no shapes or all of them are floors.
    if (!gridDrawn) {
        DrawGrid(drawing, frame);
    }

    for (const DebugLine& line : lines) {
        drawing.Add(LineShape{frame.At(line.from.x, line.from.z), frame.At(line.to.x, line.to.z),
                              Stroke{FromColor(line.color), 1}});
    }

    PathShape segment;
    segment.stroke = Stroke{kPath, 2.5};
    for (const HistoryPoint& point : path) {
        // The line breaks at a teleport, so the jump isn't shown as walking; the arrival point
        // opens the next stretch. The dashed line below, from the event, joins the two.
        if (point.teleported && !segment.points.empty()) {
            drawing.Add(segment);
            segment.points.clear();
        }
        segment.points.push_back(frame.At(point.root.x, point.root.z));
    }
    if (segment.points.size() > 1) {
        drawing.Add(segment);
    }

    for (const Event& event : events) {
        if (const auto* teleport = std::get_if<TeleportEvent>(&event.data)) {
            drawing.Add(LineShape{frame.At(teleport->from.x, teleport->from.z),
                                  frame.At(teleport->to.x, teleport->to.z),
                                  Stroke{kTeleport, 2, true}});
            drawing.Add(Dot(frame.At(teleport->to.x, teleport->to.z), 5, kTeleport));
        } else if (const auto* interaction = std::get_if<InteractionEvent>(&event.data)) {
            // Losing focus gets no marker, since it would only repeat the one for gaining it.
            if (interaction->phase == InteractionPhase::Blur) {
                continue;
            }
            const bool interact = interaction->phase == InteractionPhase::Interact;
            CircleShape marker;
            marker.centre = frame.At(interaction->position.x, interaction->position.z);
            marker.radius = interact ? 6 : 4;
            marker.fill = interact ? kInteract : kFocus;
            marker.stroked = true;
            marker.stroke = Stroke{kInk, 1};
            drawing.Add(marker);
        }
    }

    // The end is drawn over the start, so a player who finished on the starting spot shows the
    // end's colour.
    if (!path.empty()) {
        drawing.Add(Dot(frame.At(path.front().root.x, path.front().root.z), 7, kStart));
        drawing.Add(Dot(frame.At(path.back().root.x, path.back().root.z), 7, kEnd));
    }

    drawing.Add(TextShape{Point{kMargin, 22}, inputs.title, 15, kInk});
    drawing.Add(TextShape{Point{frame.Width() - kMargin, 22},
                          "path, teleports (dashed), focus and interact, start and end", 11, kInk,
                          TextAnchor::End});
    DrawScaleBar(drawing, frame);
    return drawing;
}

}  // namespace sim
