#include "sim/FileError.h"

#include <fmt/format.h>

namespace sim {

std::string FileError::ToString() const {
    if (line > 0) {
        return fmt::format("{}:{}:{}: {}", file, line, column, message);
    }
    if (pointer.empty()) {
        return fmt::format("{}: {}", file, message);
    }
    return fmt::format("{}: {}: {}", file, pointer, message);
}

}  // namespace sim
