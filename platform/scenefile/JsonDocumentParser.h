#pragma once
// Reads the JSON text of every file Tovra takes (scenes, recordings): comments allowed, no
// value nested deeper than kMaxDepth (so that nothing reading the document later can run out
// of stack), no key twice in one object (a second one would silently win), and every problem
// with its line and column, plus the JSON pointer of the value where there is one. Never
// throws. Used by the scene loader and the simulator.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tovra/platform/scenefile/LoadError.h"

namespace scenefile {

class JsonDocumentParser {
public:
    // Objects and arrays nest no deeper than this. A scene's object hierarchy, at two levels
    // a generation, reaches its own limit well before.
    static constexpr std::size_t kMaxDepth = 1024;

    // The document, or nothing with every problem found appended to errors.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string_view file,
                                               std::vector<LoadError>& errors);

    // The 1-based line and column of a byte offset; columns count characters, not the bytes
    // of their UTF-8 encoding.
    static void LineAndColumn(std::string_view text, std::size_t offset, int& line, int& column);

private:
    // The slower reading that knows where it is in the text, for a text found to be bad.
    static std::optional<nlohmann::json> ParseWithPlaces(std::string_view text,
                                                         std::string_view file,
                                                         std::vector<LoadError>& errors);
};

}  // namespace scenefile
