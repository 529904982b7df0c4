#include "sim/FloatText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <fmt/compile.h>
#include <fmt/format.h>

namespace sim {

// fmt's shortest text that reads back to the same float, with the format worked out when this
// is compiled: the trace alone writes some 170,000 numbers a default run, and parsing "{}" for
// each one, then growing a string a character at a time, cost more than finding the digits.
char* WriteFloat(char* out, float value) {
    return fmt::format_to(out, FMT_COMPILE("{}"), value);
}

void AppendFloat(std::string& out, float value) {
    char text[kFloatTextMaximum];
    out.append(text, WriteFloat(text, value));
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
    // What needs no escape goes in a run at a time: most strings are names and paths, whole.
    std::size_t plain = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(text.data() + plain, at - plain);
        plain = at + 1;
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
                fmt::format_to(std::back_inserter(out), "\\u{:04x}", byte);
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

void AppendFixed(std::string& out, double value, int decimals) {
    static constexpr std::uint64_t kScale[] = {1, 10, 100, 1000};
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const auto exponentBits = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (exponentBits != 0) {
        significand |= std::uint64_t{1} << 52;
        exponent = exponentBits - 1075;
    }
    // Not finite, from 2^53 on, or more decimals than 64 bits hold exactly: the library's way.
    if (exponentBits == 0x7ff || exponent > 0 || decimals < 0 || decimals > 3) {
        fmt::format_to(std::back_inserter(out), "{:.{}f}", value, decimals);
        return;
    }
    // value * 10^decimals = significand * 10^decimals * 2^exponent, exactly (below 2^63).
    const std::uint64_t scaled = significand * kScale[decimals];
    std::uint64_t rounded = 0;
    if (exponent == 0) {
        rounded = scaled;
    } else if (-exponent < 64) {
        const int shift = -exponent;
        rounded = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (rounded & 1) != 0)) {
            ++rounded;
        }
    }
    // From 2^-64 down, less than half of the last place: zero.
    char text[32];
    char* end = text + sizeof text;
    char* at = end;
    for (int i = 0; i < decimals; ++i) {
        *--at = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    }
    if (decimals > 0) {
        *--at = '.';
    }
    do {
        *--at = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    } while (rounded != 0);
    if ((bits >> 63) != 0) {
        *--at = '-';
    }
    out.append(at, end);
}

std::string FloatText(float value) {
    std::string text;
    AppendFloat(text, value);
    return text;
}

}  // namespace sim
