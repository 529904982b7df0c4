#pragma once
// A collider or wall as seen from above, for the map: an outline or a circle in world x/z.
// The physics binding fills them in from the scene's colliders (Bindings::mapGeometry).

#include <string>
#include <vector>

#include "tovra/platform/engine/Maths.h"

namespace sim {

struct MapShape {
    enum class Kind { Outline, Circle };
    Kind kind = Kind::Outline;
    // World (x, z) corners in order, for an outline.
    std::vector<engine::Vector2> outline;
    // World (x, z) centre and radius, for a circle.
    engine::Vector2 centre{0, 0};
    float radius = 0;
    // World heights of the shape's lowest and highest points: floors and steps are drawn
    // lighter than walls.
    float bottom = 0;
    float top = 0;
    // Triggers are drawn dashed and unfilled: they do not block.
    bool trigger = false;
    std::string name;
};

}  // namespace sim
