#pragma once
// The triangles (or line) that draw a replay node's shape in replay.glb: boxes, spheres and
// capsules for colliders, a tapered stick for a bone, a flat disc for the teleport spot, a unit
// line for a ray. A capsule carries one morph target that lengthens its straight part by 1 m per
// unit weight, so the body's height change is a weight per frame.

#include <cstdint>
#include <vector>

#include "sim/ReplayTracks.h"

namespace sim {

struct ShapeMesh {
    // x, y, z per vertex.
    std::vector<float> positions;
    // One per vertex; empty for a line.
    std::vector<float> normals;
    std::vector<std::uint16_t> indices;
    // Per vertex: how it moves (m) for a morph weight of 1; empty when there is no morph target.
    std::vector<float> stretch;
    bool lines = false;
};

class ReplayMeshes {
public:
    // Empty (no positions) for ReplayShape::Kind::None.
    static ShapeMesh Build(const ReplayShape& shape);
};

}  // namespace sim
