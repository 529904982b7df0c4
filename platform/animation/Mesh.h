#pragma once
// A mesh as the animation layer sees it: a name and its named blend shapes, in order. Skinned
// mesh renderers share one; each renderer keeps its own weights.

#include <string>
#include <string_view>
#include <vector>

#include "tovra/platform/engine/Reflectable.h"
#include "tovra/platform/engine/SettingsVisitor.h"

namespace animation {

class Mesh : public engine::Reflectable {
public:
    int BlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    // The shape's name, or an empty view for an index out of range.
    std::string_view GetBlendShapeName(int index) const;
    // The index of the named shape, or -1.
    int GetBlendShapeIndex(std::string_view shapeName) const;
    // Appends a shape and returns its index.
    int AddBlendShape(std::string shapeName);

    void DescribeSettings(engine::SettingsVisitor& settings) override {
        settings("name", name, "Name of the mesh.");
        settings("blendShapes", blendShapes, "Names of its blend shapes, by index.");
    }

    std::string name;
    std::vector<std::string> blendShapes;
};

}  // namespace animation
