#pragma once
// Reading the JSON files the simulator takes (recordings, and scenes for `check`): the text of
// a file, the document with comments allowed, and JSON pointers for messages. Errors come back
// as FileErrors; nothing here throws.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sim/FileError.h"

namespace sim {

// The whole file; false with an error when it cannot be read.
bool ReadTextFile(const std::filesystem::path& path, std::string& text, FileErrors& errors);

// Comments allowed; nesting is limited and duplicate keys are refused. Every problem is
// reported with its line and column (scenefile::JsonDocumentParser).
std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, const std::string& file,
                                                FileErrors& errors);

// `pointer` + "/" + `key`, with "~" and "/" in the key escaped as a JSON pointer needs.
std::string ChildPointer(std::string_view pointer, std::string_view key);
std::string ChildPointer(std::string_view pointer, std::size_t index);

// "a number", "a string", "an object"...: for "expected X, got Y" messages, worded as the
// scene loader words them.
std::string JsonKindName(const nlohmann::json& value);

}  // namespace sim
