#pragma once
// Writes a scene (every root) or one object's subtree as a scene file in the format
// SceneLoader reads, with every declared setting of every component, so objects and
// components made by code are kept with the scene. Loading what it wrote and writing again
// gives the same text. Used by the simulator's editor commands and tests.

#include <map>
#include <string>

#include "tovra/platform/scenefile/TypeRegistry.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenefile {

// Comments a tool writes into a scene file it makes (the loader skips them).
struct SceneComments {
    // Before the document; several lines allowed.
    std::string header;
    // Before the object of that path ("Player/Camera Offset").
    std::map<std::string, std::string> objects;
};

class SceneWriter {
public:
    explicit SceneWriter(const TypeRegistry& registry = TypeRegistry::Global());

    std::string Write(const engine::Scene& scene, const SceneComments& comments = {}) const;
    // Also writes the run-time state of every component and unit (see Reflectable::
    // DescribeState) under "state", for tools that show what a running scene holds; the loader
    // passes "state" over, so the file loads as the scene's settings.
    SceneWriter& WithState(bool writes = true) {
        writesState_ = writes;
        return *this;
    }
    // object and its children as the file's only root; references to objects inside it are
    // written relative to it, others by their scene path.
    std::string Write(const engine::GameObject& object) const;

    // False (and a log line) when the file cannot be written.
    bool WriteFile(const engine::Scene& scene, const std::string& path) const;

private:
    const TypeRegistry& registry_;
    bool writesState_ = false;
};

}  // namespace scenefile
