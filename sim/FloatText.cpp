#include "sim/FloatText.h"

#include <cmath>
#include <iterator>

#include <fmt/format.h>

namespace sim {

void AppendFloat(std::string& out, float value) {
    fmt::format_to(std::back_inserter(out), "{}", value);
}

void AppendJsonFloat(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    AppendFloat(out, value);
}

void AppendJsonVector(std::string& out, engine::Vector3 value) {
    out += '[';
    AppendJsonFloat(out, value.x);
    out += ',';
    AppendJsonFloat(out, value.y);
    out += ',';
    AppendJsonFloat(out, value.z);
    out += ']';
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    fmt::format_to(std::back_inserter(out), "\\u{:04x}", byte);
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

std::string FloatText(float value) {
    std::string text;
    AppendFloat(text, value);
    return text;
}

}  // namespace sim
