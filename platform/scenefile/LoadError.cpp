#include "tovra/platform/scenefile/LoadError.h"

namespace scenefile {

std::string LoadError::ToString() const {
    std::string text = file;
    if (line > 0) {
        text += ":" + std::to_string(line) + ":" + std::to_string(column);
    }
    if (!pointer.empty()) {
        text += ": " + pointer;
    }
    text += ": " + message;
    return text;
}

}  // namespace scenefile
