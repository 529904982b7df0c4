#pragma once
// What a load answers: every error found (none when it succeeded) and the root objects it
// created. A failed load created nothing that survives it.

#include <string>
#include <vector>

#include "tovra/platform/scenefile/LoadError.h"

namespace engine {
class GameObject;
}

namespace scenefile {

struct LoadResult {
    std::vector<LoadError> errors;
    // The file's root objects, in file order; empty when the load failed.
    std::vector<engine::GameObject*> roots;

    bool Ok() const { return errors.empty(); }
    // Every error, one a line.
    std::string ToString() const;
};

}  // namespace scenefile
