/*
 * Finds and appends blend shapes by their position in the name list; appending at the end keeps
 * earlier indices valid.
 */
#include "tovra/platform/animation/Mesh.h"

namespace animation {

std::string_view Mesh::GetBlendShapeName(int index) const {
    if (index < 0 || index >= BlendShapeCount()) {
        return {};
    }
    return blendShapes[static_cast<std::size_t>(index)];
}

// Compares exactly, from the front, so the lowest index wins among duplicate names.
int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
    for (std::size_t i = 0; i < blendShapes.size(); ++i) {
        if (blendShapes[i] == shapeName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Mesh::AddBlendShape(std::string shapeName) {
    blendShapes.push_back(std::move(shapeName));
    return BlendShapeCount() - 1;
}

}  // namespace animation
