#pragma once
// The scene's static colliders seen from above, for the map: each enabled collider that no
// rigid body carries, as the outline of its footprint (boxes and capsules) or a circle
// (spheres). Moving bodies are left out: the map shows the world the player moved through.

#include <vector>

#include "sim/MapShape.h"

namespace engine {
class Scene;
}

namespace sim {

class ColliderMap {
public:
    static void Collect(engine::Scene& scene, std::vector<MapShape>& shapes);

    // The convex hull of points (x, z), counter-clockwise; used for footprints.
    static std::vector<engine::Vector2> ConvexHull(std::vector<engine::Vector2> points);
};

}  // namespace sim
