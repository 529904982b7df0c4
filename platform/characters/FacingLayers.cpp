/*
 * Keeps direction overrides in the order they were added. Ids come from a counter that removal
 * does not wind back.
 */
#include "tovra/platform/characters/FacingLayers.h"

namespace characters {

int FacingLayers::Add(engine::Vector3 direction) {
    int id = nextId_++;
    layers_.push_back(Layer{id, direction});
    return id;
}

bool FacingLayers::Set(int id, engine::Vector3 direction) {
    for (Layer& layer : layers_) {
        if (layer.id == id) {
            // Changed in place, so updating an older layer does not make it the newest.
            layer.direction = direction;
            return true;
        }
    }
    return false;
}

bool FacingLayers::Remove(int id) {
    for (auto it = layers_.begin(); it != layers_.end(); ++it) {
        if (it->id == id) {
            // Erasing keeps the others in order: of layers 1, 2 and 3, removing 3 lets 2 decide
            // again.
            layers_.erase(it);
            return true;
        }
    }
    return false;
}

engine::Vector3 FacingLayers::Direction() const {
    return layers_.empty() ? engine::Vector3(0.0f) : layers_.back().direction;
}

}  // namespace characters
