#include "sim/JsonDocument.h"

#include "tovra/platform/scenefile/JsonValues.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace sim {

bool ReadTextFile(const std::filesystem::path& path, std::string& text, FileErrors& errors) {
    std::error_code error;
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
    contents << stream.rdbuf();
    if (stream.bad()) {
        errors.push_back(FileError{path.string(), "", "cannot be read"});
        return false;
    }
    text = std::move(contents).str();
    return true;
}

namespace {

// nlohmann's text reads "[json.exception.parse_error.101] parse error at line 3, column 5:
// syntax error while parsing ..."; the place is reported separately, so keep what follows it.
std::string ParseErrorReason(const std::string& what) {
    std::size_t start = what.find("column ");
    if (start != std::string::npos) {
        start = what.find(": ", start);
    }
    if (start == std::string::npos) {
        start = what.find("] ");
    }
    return start == std::string::npos ? what : what.substr(start + 2);
}

}  // namespace

std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, const std::string& file,
                                                FileErrors& errors) {
    try {
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& error) {
        // The byte offset counts from 1 and points just past the offending character.
        const std::size_t offset =
            std::min<std::size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        FileError problem{file, "", "not valid JSON: " + ParseErrorReason(error.what())};
        problem.line = line;
        problem.column = column;
        errors.push_back(std::move(problem));
    } catch (const nlohmann::json::exception& error) {
        errors.push_back(FileError{file, "", fmt::format("not valid JSON: {}", error.what())});
    }
    return std::nullopt;
}

std::string ChildPointer(std::string_view pointer, std::string_view key) {
    return std::string(pointer) + "/" + scenefile::json_values::EscapePointerToken(key);
}

std::string ChildPointer(std::string_view pointer, std::size_t index) {
    return fmt::format("{}/{}", pointer, index);
}

std::string JsonKindName(const nlohmann::json& value) {
    return scenefile::json_values::Describe(value);
}

}  // namespace sim
