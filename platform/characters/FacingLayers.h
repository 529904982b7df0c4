#pragma once
// Direction overrides of a facing unit: features that need the character to look somewhere
// (aiming, talking) push a layer; while any layer is present the newest one decides the face
// direction instead of the unit's default-direction query.

#include <vector>

#include "tovra/platform/engine/Maths.h"

namespace characters {

class FacingLayers {
public:
    FacingLayers() { layers_.reserve(4); }

    // Returns the layer's id, for Set and Remove.
    int Add(engine::Vector3 direction);
    bool Set(int id, engine::Vector3 direction);
    bool Remove(int id);
    void Clear() { layers_.clear(); }

    bool HasLayers() const { return !layers_.empty(); }
    // The newest layer's direction; zero when there is none.
    engine::Vector3 Direction() const;

private:
    struct Layer {
        int id;
        engine::Vector3 direction;
    };
    std::vector<Layer> layers_;
    int nextId_ = 1;
};

}  // namespace characters
