#pragma once
// What an input source reads through, handed to it by its owner (a unit, a trigger) when the
// owner starts it: the scene the owner lives in, whose devices and clock the source reads.

namespace engine {
class Scene;
}

namespace characters {

struct InputContext {
    engine::Scene* scene = nullptr;
};

}  // namespace characters
