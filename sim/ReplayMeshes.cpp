/*
 * Turns one ReplayShape into vertex, normal and index lists. Build picks a helper by the shape's
 * kind, and the helpers append to the same ShapeMesh: the vertex count read before adding is the
 * base of the new indices, so the order in which vertices are added must match the index
 * arithmetic. Triangles run counter-clockwise seen from the side their normals point to. Sizes are
 * in the node's own frame, so a scale in the node's pose comes on top of them.
 */
#include "sim/ReplayMeshes.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr float kPi = 3.14159265f;
// Sphere and capsule resolution: rings from pole to pole and segments around.
constexpr int kRings = 12;
constexpr int kSegments = 16;

void AddVertex(ShapeMesh& mesh, engine::Vector3 position, engine::Vector3 normal) {
    for (int axis = 0; axis < 3; ++axis) {
        mesh.positions.push_back(position[axis]);
        mesh.normals.push_back(normal[axis]);
    }
}

// The cast wraps past 65535, so a mesh must stay below that many vertices; a capsule, the largest
// built here, has 14 rows of 17, or 238.
std::uint16_t VertexCount(const ShapeMesh& mesh) {
    return static_cast<std::uint16_t>(mesh.positions.size() / 3);
}

// The normal comes from the winding, so the corners must be given counter-clockwise seen from
// outside. Each triangle gets three vertices of its own, which keeps the edges hard; three corners
// on one line would give a NaN normal.
void AddTriangle(ShapeMesh& mesh, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c) {
    const engine::Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
    const std::uint16_t first = VertexCount(mesh);
    for (const engine::Vector3& corner : {a, b, c}) {
        AddVertex(mesh, corner, normal);
    }
    mesh.indices.insert(mesh.indices.end(),
                        {first, std::uint16_t(first + 1), std::uint16_t(first + 2)});
}

void Box(ShapeMesh& mesh, engine::Vector3 size, engine::Vector3 centre) {
    const engine::Vector3 half = size * 0.5f;
    // Each face: its normal axis and sign; corners go counter-clockwise seen from outside.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            engine::Vector3 normal(0.0f);
            normal[axis] = sign;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const std::uint16_t first = VertexCount(mesh);
            for (auto [du, dv] :
                 {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                engine::Vector3 corner(0.0f);
                corner[axis] = sign * half[axis];
                corner[u] = du * half[u];
                // The extra sign reverses the winding on the negative faces: the +x face steps
                // along +y then +z, whose cross product is +x, while the -x face steps along +y
                // then -z, which gives -x.
                corner[v] = dv * sign * half[v];
                AddVertex(mesh, centre + corner, normal);
            }
            mesh.indices.insert(mesh.indices.end(),
                                {first, std::uint16_t(first + 1), std::uint16_t(first + 2), first,
                                 std::uint16_t(first + 2), std::uint16_t(first + 3)});
        }
    }
}

// A sphere of `radius` whose upper half is raised and lower half lowered by `halfStraight`: a
// capsule (a sphere for 0). The ring at the equator is doubled so the straight part has sides.
void Capsule(ShapeMesh& mesh, float radius, float halfStraight, engine::Vector3 centre,
             bool withStretch) {
    const std::uint16_t first = VertexCount(mesh);
    int rings = 0;
    for (int ring = 0; ring <= kRings; ++ring) {
        // This needs an even kRings: with 12, ring 6 lies at a polar angle of half pi, and its two
        // copies turn 13 rings into 14 rows.
        const bool equator = ring == kRings / 2;
        for (int copy = 0; copy < (equator ? 2 : 1); ++copy) {
            const bool upper = ring < kRings / 2 || (equator && copy == 0);
            const float polar = kPi * static_cast<float>(ring) / kRings;
            // The last segment repeats the position of segment 0, so the index loop can use
            // segment + 1 without wrapping round.
            for (int segment = 0; segment <= kSegments; ++segment) {
                const float around = 2 * kPi * static_cast<float>(segment) / kSegments;
                const engine::Vector3 normal(std::sin(polar) * std::cos(around), std::cos(polar),
                                             std::sin(polar) * std::sin(around));
                const float shift = upper ? halfStraight : -halfStraight;
                AddVertex(mesh, centre + normal * radius + engine::Vector3(0, shift, 0), normal);
                if (withStretch) {
                    mesh.stretch.insert(mesh.stretch.end(), {0.0f, upper ? 0.5f : -0.5f, 0.0f});
                }
            }
            ++rings;
        }
    }
    const int row = kSegments + 1;
    for (int ring = 0; ring + 1 < rings; ++ring) {
        for (int segment = 0; segment < kSegments; ++segment) {
            const auto at = [&](int r, int s) { return std::uint16_t(first + r * row + s); };
            // The row at a pole lies at practically one point, so one triangle of each pair there
            // has next to no area.
            mesh.indices.insert(
                mesh.indices.end(),
                {at(ring, segment), at(ring, segment + 1), at(ring + 1, segment),
                 at(ring, segment + 1), at(ring + 1, segment + 1), at(ring + 1, segment)});
        }
    }
}

// A stick from the node's origin to `tip`, widest a fifth of the way along.
void Bone(ShapeMesh& mesh, engine::Vector3 tip, float halfWidth) {
    const float length = glm::length(tip);
    // Written as a negation so that NaN is caught too; such a bone becomes a 3 cm cube instead of
    // being divided by its length below.
    if (!(length > 1e-5f)) {
        Box(mesh, engine::Vector3(0.03f), engine::Vector3(0.0f));
        return;
    }
    const engine::Vector3 along = tip / length;
    // The helper must not be nearly parallel to the bone, or the cross product below would be
    // close to zero and could not be normalised.
    const engine::Vector3 helper =
        std::abs(along.y) < 0.9f ? engine::Vector3(0, 1, 0) : engine::Vector3(1, 0, 0);
    const engine::Vector3 side = glm::normalize(glm::cross(along, helper));
    const engine::Vector3 other = glm::cross(side, along);
    // Without a given width it is 18% of the length, kept within 1 to 5 cm: a 0.1 m bone gets
    // 0.018, a 0.4 m bone 0.072 cut to 0.05.
    const float width = halfWidth > 0 ? halfWidth : std::clamp(length * 0.18f, 0.01f, 0.05f);
    const engine::Vector3 waist = along * (length * 0.2f);
    const engine::Vector3 corners[4] = {waist + side * width, waist + other * width,
                                        waist - side * width, waist - other * width};
    const engine::Vector3 root(0.0f);
    for (int i = 0; i < 4; ++i) {
        const engine::Vector3& a = corners[i];
        const engine::Vector3& b = corners[(i + 1) % 4];
        AddTriangle(mesh, root, a, b);
        // Seen from the tip the waist runs the other way round, so a and b are swapped to keep the
        // face outward.
        AddTriangle(mesh, tip, b, a);
    }
}

// A fan of 32 triangles round a middle vertex, visible from above only where back faces are
// culled. The negative sine makes the rim counter-clockwise seen from +y, in line with the
// normals.
void Disc(ShapeMesh& mesh, float radius, engine::Vector3 centre) {
    const std::uint16_t middle = VertexCount(mesh);
    AddVertex(mesh, centre, engine::Vector3(0, 1, 0));
    for (int segment = 0; segment <= kSegments * 2; ++segment) {
        const float around = 2 * kPi * static_cast<float>(segment) / (kSegments * 2);
        AddVertex(mesh, centre + engine::Vector3(std::cos(around), 0, -std::sin(around)) * radius,
                  engine::Vector3(0, 1, 0));
    }
    for (int segment = 0; segment < kSegments * 2; ++segment) {
        mesh.indices.insert(mesh.indices.end(), {middle, std::uint16_t(middle + 1 + segment),
                                                 std::uint16_t(middle + 2 + segment)});
    }
}

}  // namespace

ShapeMesh ReplayMeshes::Build(const ReplayShape& shape) {
    ShapeMesh mesh;
    switch (shape.kind) {
        case ReplayShape::Kind::None:
            break;
        case ReplayShape::Kind::Box:
            Box(mesh, shape.size, shape.offset);
            break;
        case ReplayShape::Kind::Sphere:
            Capsule(mesh, shape.size.x, 0.0f, shape.offset, false);
            break;
        case ReplayShape::Kind::Capsule: {
            const float radius = shape.size.x;
            // size.y is the full height with both caps, so radius 0.3 and height 1.8 leave 0.6 of
            // straight part on each side of the centre. A height below twice the radius gives 0, a
            // sphere.
            Capsule(mesh, radius, std::max(0.0f, shape.size.y * 0.5f - radius), shape.offset, true);
            break;
        }
        case ReplayShape::Kind::Bone:
            Bone(mesh, shape.tip, shape.size.x);
            break;
        case ReplayShape::Kind::Line:
            mesh.lines = true;
            mesh.positions = {0, 0, 0, shape.tip.x, shape.tip.y, shape.tip.z};
            mesh.indices = {0, 1};
            break;
        case ReplayShape::Kind::Disc:
            Disc(mesh, shape.size.x, shape.offset);
            break;
    }
    return mesh;
}

}  // namespace sim
