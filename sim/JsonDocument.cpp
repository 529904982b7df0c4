/*
 * Reads a whole file into a string, parses it as JSON, and builds the JSON pointers and kind names
 * used in messages. Problems are appended to the caller's list, so one list can gather those of
 * several steps.
 */
#include "sim/JsonDocument.h"

#include "tovra/platform/scenefile/JsonDocumentParser.h"
#include "tovra/platform/scenefile/JsonValues.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace sim {

bool ReadTextFile(const std::filesystem::path& path, std::string& text, FileErrors& errors) {
    std::error_code error;
    // Passing an error code keeps this from throwing; a path that cannot be examined falls through
    // to the open below.
    if (std::filesystem::is_directory(path, error)) {
        errors.push_back(FileError{path.string(), "", "is a folder, not a file"});
        return false;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        errors.push_back(FileError{path.string(), "", "cannot be opened"});
        return false;
    }
    std::ostringstream contents;
    // An empty file sets the fail bit on contents, not on stream, so it still succeeds with empty
    // text.
    contents << stream.rdbuf();
    if (stream.bad()) {
        errors.push_back(FileError{path.string(), "", "cannot be read"});
        return false;
    }
    // Assigned only on success; a failed read leaves the caller's text as it was.
    text = std::move(contents).str();
    return true;
}

std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, const std::string& file,
                                                FileErrors& errors) {
    std::vector<scenefile::LoadError> problems;
    std::optional<nlohmann::json> document =
        scenefile::JsonDocumentParser::Parse(text, file, problems);
    for (const scenefile::LoadError& problem : problems) {
        errors.push_back(FileError::From(problem));
    }
    return document;
}

std::string ChildPointer(std::string_view pointer, std::string_view key) {
    // For example, "/devices" and the key "a/b" give "/devices/a~1b".
    return std::string(pointer) + "/" + scenefile::json_values::EscapePointerToken(key);
}

std::string ChildPointer(std::string_view pointer, std::size_t index) {
    return fmt::format("{}/{}", pointer, index);
}

std::string JsonKindName(const nlohmann::json& value) {
    return scenefile::json_values::Describe(value);
}

}  // namespace sim
