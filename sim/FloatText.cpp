#include "sim/FloatText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <fmt/format.h>

namespace sim {

namespace {

// A float's shortest decimal form that reads back to it: digits * 10^exponent, with no
// trailing zeros in the digits. Found by Giulietti's Schubfach method: the float's rounding
// interval is scaled by a power of ten, kept as 64 bits rounded up, and the shortest decimal
// inside it (the closest to the float when there are two, the even one on a tie) is taken.
struct Decimal {
    std::uint32_t digits;
    int exponent;
};

// For k from -31 to 45: 10^k = g * 2^r with 2^63 <= g < 2^64, g rounded down and 1 added.
constexpr std::uint64_t kPowersOfTen[] = {
    0x81ceb32c4b43fcf5u, 0xa2425ff75e14fc32u, 0xcad2f7f5359a3b3fu, 0xfd87b5f28300ca0eu,
    0x9e74d1b791e07e49u, 0xc612062576589ddbu, 0xf79687aed3eec552u, 0x9abe14cd44753b53u,
    0xc16d9a0095928a28u, 0xf1c90080baf72cb2u, 0x971da05074da7befu, 0xbce5086492111aebu,
    0xec1e4a7db69561a6u, 0x9392ee8e921d5d08u, 0xb877aa3236a4b44au, 0xe69594bec44de15cu,
    0x901d7cf73ab0acdau, 0xb424dc35095cd810u, 0xe12e13424bb40e14u, 0x8cbccc096f5088ccu,
    0xafebff0bcb24aaffu, 0xdbe6fecebdedd5bfu, 0x89705f4136b4a598u, 0xabcc77118461cefdu,
    0xd6bf94d5e57a42bdu, 0x8637bd05af6c69b6u, 0xa7c5ac471b478424u, 0xd1b71758e219652cu,
    0x83126e978d4fdf3cu, 0xa3d70a3d70a3d70bu, 0xcccccccccccccccdu, 0x8000000000000001u,
    0xa000000000000001u, 0xc800000000000001u, 0xfa00000000000001u, 0x9c40000000000001u,
    0xc350000000000001u, 0xf424000000000001u, 0x9896800000000001u, 0xbebc200000000001u,
    0xee6b280000000001u, 0x9502f90000000001u, 0xba43b74000000001u, 0xe8d4a51000000001u,
    0x9184e72a00000001u, 0xb5e620f480000001u, 0xe35fa931a0000001u, 0x8e1bc9bf04000001u,
    0xb1a2bc2ec5000001u, 0xde0b6b3a76400001u, 0x8ac7230489e80001u, 0xad78ebc5ac620001u,
    0xd8d726b7177a8001u, 0x878678326eac9001u, 0xa968163f0a57b401u, 0xd3c21bcecceda101u,
    0x84595161401484a1u, 0xa56fa5b99019a5c9u, 0xcecb8f27f4200f3bu, 0x813f3978f8940985u,
    0xa18f07d736b90be6u, 0xc9f2c9cd04674edfu, 0xfc6f7c4045812297u, 0x9dc5ada82b70b59eu,
    0xc5371912364ce306u, 0xf684df56c3e01bc7u, 0x9a130b963a6c115du, 0xc097ce7bc90715b4u,
    0xf0bdc21abb48db21u, 0x96769950b50d88f5u, 0xbc143fa4e250eb32u, 0xeb194f8e1ae525feu,
    0x92efd1b8d0cf37bfu, 0xb7abc627050305aeu, 0xe596b7b0c643c71au, 0x8f7e32ce7bea5c70u,
    0xb35dbf821ae4f38cu,
};
constexpr int kLowestPower = -31;

constexpr int FloorLog10OfPowerOfTwo(int e) {
    return (e * 1262611) >> 22;
}

constexpr int FloorLog10OfThreeQuartersPowerOfTwo(int e) {
    return (e * 1262611 - 524031) >> 22;
}

constexpr int FloorLog2OfPowerOfTen(int e) {
    return (e * 1741647) >> 19;
}

// The top 32 of the 96 bits of g * c, with the bit below them made odd when any rest is set.
std::uint32_t RoundToOdd(std::uint64_t g, std::uint32_t c) {
    const std::uint64_t low = (g & 0xffffffffu) * c;
    const std::uint64_t high = (g >> 32) * c;
    const std::uint64_t middle = high + (low >> 32);
    const auto top = static_cast<std::uint32_t>(middle >> 32);
    const auto below = static_cast<std::uint32_t>(middle);
    return top | (below > 1 ? 1u : 0u);
}

Decimal ShortestDecimal(std::uint32_t significandBits, std::uint32_t exponentBits) {
    std::uint32_t c;
    int q;
    if (exponentBits != 0) {
        c = (1u << 23) | significandBits;
        q = static_cast<int>(exponentBits) - 150;
        // Whole numbers below 2^24 are their own digits.
        if (q <= 0 && -q < 24 && (c & ((1u << -q) - 1)) == 0) {
            return {c >> -q, 0};
        }
    } else {
        c = significandBits;
        q = -149;
    }
    const bool even = (c & 1) == 0;
    const bool lowerCloser = significandBits == 0 && exponentBits > 1;
    const std::uint32_t lowerBound = 4 * c - 2 + (lowerCloser ? 1 : 0);
    const std::uint32_t centre = 4 * c;
    const std::uint32_t upperBound = 4 * c + 2;
    const int k = lowerCloser ? FloorLog10OfThreeQuartersPowerOfTwo(q) : FloorLog10OfPowerOfTwo(q);
    const int h = q + FloorLog2OfPowerOfTen(-k) + 1;
    const std::uint64_t g = kPowersOfTen[-k - kLowestPower];
    const std::uint32_t vLower = RoundToOdd(g, lowerBound << h);
    const std::uint32_t v = RoundToOdd(g, centre << h);
    const std::uint32_t vUpper = RoundToOdd(g, upperBound << h);
    const std::uint32_t lower = vLower + (even ? 0 : 1);
    const std::uint32_t upper = vUpper - (even ? 0 : 1);
    const std::uint32_t s = v / 4;
    if (s >= 10) {
        // One digit fewer, when exactly one of its two neighbours is inside the interval.
        const std::uint32_t shorter = s / 10;
        const bool belowInside = lower <= 40 * shorter;
        const bool aboveInside = 40 * shorter + 40 <= upper;
        if (belowInside != aboveInside) {
            return {shorter + (aboveInside ? 1u : 0u), k + 1};
        }
    }
    const bool belowInside = lower <= 4 * s;
    const bool aboveInside = 4 * s + 4 <= upper;
    if (belowInside != aboveInside) {
        return {s + (aboveInside ? 1u : 0u), k};
    }
    const std::uint32_t middle = 4 * s + 2;
    const bool roundUp = v > middle || (v == middle && (s & 1) != 0);
    return {s + (roundUp ? 1u : 0u), k};
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The digits of `value`, most significant first, ending just before `end`; where they start.
char* DigitsEndingAt(char* end, std::uint32_t value) {
    while (value >= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * value, 2);
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

char* Copy(char* out, const char* from, int count) {
    for (int i = 0; i < count; ++i) {
        out[i] = from[i];
    }
    return out + count;
}

}  // namespace

char* WriteFloat(char* out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits >> 31) != 0) {
        *out++ = '-';
    }
    const std::uint32_t exponentBits = (bits >> 23) & 0xff;
    const std::uint32_t significandBits = bits & 0x7fffff;
    if (exponentBits == 0xff) {
        std::memcpy(out, significandBits != 0 ? "nan" : "inf", 3);
        return out + 3;
    }
    if (exponentBits == 0 && significandBits == 0) {
        *out = '0';
        return out + 1;
    }
    Decimal decimal = ShortestDecimal(significandBits, exponentBits);
    while (decimal.digits % 10 == 0) {
        decimal.digits /= 10;
        ++decimal.exponent;
    }
    char text[10];
    const char* digits = DigitsEndingAt(text + sizeof text, decimal.digits);
    const int count = static_cast<int>(text + sizeof text - digits);
    // Where the first digit stands: 10^point.
    const int point = decimal.exponent + count - 1;
    if (point < -4 || point >= 16) {
        // 1.2345e-05, 1e+20: at least two exponent digits.
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            out = Copy(out, digits + 1, count - 1);
        }
        *out++ = 'e';
        *out++ = point < 0 ? '-' : '+';
        const int magnitude = point < 0 ? -point : point;
        if (magnitude >= 100) {
            *out++ = static_cast<char>('0' + magnitude / 100);
        }
        *out++ = static_cast<char>('0' + magnitude / 10 % 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
        return out;
    }
    if (decimal.exponent >= 0) {
        // 1234500: the digits, then zeros.
        out = Copy(out, digits, count);
        for (int i = 0; i < decimal.exponent; ++i) {
            *out++ = '0';
        }
        return out;
    }
    if (point >= 0) {
        // 12.345: the point inside the digits.
        const int whole = point + 1;
        out = Copy(out, digits, whole);
        *out++ = '.';
        return Copy(out, digits + whole, count - whole);
    }
    // 0.0012345: zeros after the point, then the digits.
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -point - 1; ++i) {
        *out++ = '0';
    }
    return Copy(out, digits, count);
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
