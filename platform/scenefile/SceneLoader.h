#pragma once
// Loads a JSON scene file into a scene: objects with their transforms, components and children,
// every component's settings, then every reference (so references may point forward). Either
// the whole file loads or nothing of it stays: on any error everything it created is destroyed
// before anything was awoken, and the answer lists every error found. Used by the simulator,
// the editor commands and tests.
//
//     {"objects": [{"name": "Player", "layer": 0, "active": true,
//                   "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0],
//                                 "scale": [1, 1, 1]},
//                   "components": [{"type": "XRCharacter", "m_Speed": 2}],
//                   "children": [ ... ]}]}

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "tovra/platform/scenefile/LoadResult.h"
#include "tovra/platform/scenefile/TypeRegistry.h"

namespace engine {
class Scene;
}

namespace scenefile {

class SceneLoader {
public:
    explicit SceneLoader(const TypeRegistry& registry = TypeRegistry::Global());

    // text may contain comments; fileName is only used in messages.
    LoadResult Load(engine::Scene& scene, std::string_view text,
                    std::string_view fileName = "scene.json") const;
    LoadResult LoadFile(engine::Scene& scene, const std::string& path) const;
    // A document parsed elsewhere; pointer locates it inside its file ("" for the whole file).
    LoadResult LoadDocument(engine::Scene& scene, const nlohmann::json& document,
                            std::string_view fileName, const std::string& pointer = "") const;

    // Object hierarchies nest no deeper than this.
    static constexpr int kMaxHierarchyDepth = 256;

private:
    const TypeRegistry& registry_;
};

}  // namespace scenefile
