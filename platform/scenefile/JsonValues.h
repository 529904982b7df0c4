#pragma once
// Value conversions shared by the settings reader and writer: how floats and rotations are
// written so that a file reads back to the same bits and writes back to the same text, and how
// a JSON value is named in error messages. Used inside the scene-file layer.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tovra/platform/engine/Maths.h"

namespace scenefile::json_values {

// "a string", "an array", "null", ... for "expected ..., got ..." sentences.
std::string Describe(const nlohmann::json& value);

// A key escaped for a JSON pointer ("~" -> "~0", "/" -> "~1").
std::string EscapePointerToken(std::string_view key);

// The float's shortest round-trip text as a JSON number; non-finite values as the strings
// "NaN", "Infinity" and "-Infinity", which JSON has no numbers for.
nlohmann::ordered_json FromFloat(float value);

// A JSON number to a float; false with error set when the value is not a number (the strings
// above are refused as not finite) or lies outside the float range.
bool ToFloat(const nlohmann::json& value, float& result, std::string& error);

// Comment lines to write before values, by the JSON pointer of the value ("" is the whole
// document); a comment may hold several lines.
using Comments = std::map<std::string, std::string>;

// The document as scene-file text: two-space indents, one key a line, and arrays of plain
// values ([1, 2, 3]) on one line, with `comments` as // lines before their values. Invalid UTF-8
// in strings is replaced rather than failing.
std::string Format(const nlohmann::ordered_json& document, const Comments& comments = {});

// Euler degrees for writing a rotation, rounded and chosen so that reading them back and
// writing again gives the same degrees (a fixed point of write -> read).
engine::Vector3 StableEulerDegrees(engine::Quaternion rotation);

}  // namespace scenefile::json_values
