/*
 * Builds one line from the file, the position when line is above zero, the pointer when present,
 * and the message.
 */
#include "tovra/platform/scenefile/LoadError.h"

#include <fmt/format.h>

namespace scenefile {

std::string LoadError::ToString() const {
    std::string text = file;
    if (line > 0) {
        text += fmt::format(":{}:{}", line, column);
    }
    if (!pointer.empty()) {
        text += fmt::format(": {}", pointer);
    }
    text += fmt::format(": {}", message);
    return text;
}

}  // namespace scenefile
