/*
 * Formats a file problem as one printable line, and converts the scene-file layer's errors so that
 * both kinds share that formatting.
 */
#include "sim/FileError.h"

#include <fmt/format.h>

#include "tovra/platform/scenefile/LoadError.h"

namespace sim {

std::string FileError::ToString() const {
    // A line of 0 means no text position is known, so the column is left out too.
    if (line > 0) {
        return pointer.empty()
                   ? fmt::format("{}:{}:{}: {}", file, line, column, message)
                   : fmt::format("{}:{}:{}: {}: {}", file, line, column, pointer, message);
    }
    if (pointer.empty()) {
        return fmt::format("{}: {}", file, message);
    }
    return fmt::format("{}: {}: {}", file, pointer, message);
}

FileError FileError::From(const scenefile::LoadError& error) {
    FileError converted{error.file, error.pointer, error.message};
    converted.line = error.line;
    converted.column = error.column;
    return converted;
}

}  // namespace sim
