#include "tovra/platform/scenefile/JsonValues.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace scenefile::json_values {

std::string Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

std::string EscapePointerToken(std::string_view key) {
    std::string escaped;
    escaped.reserve(key.size());
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

nlohmann::ordered_json FromFloat(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The shortest text that reads back to the same float; stored as that double so the JSON
    // text shows it too (0.1f writes 0.1, not 0.10000000149011612).
    std::string text = fmt::format("{}", value);
    if (text.find_first_of(".e") == std::string::npos && text != "-0") {
        // Whole numbers stay whole in the file: 90, not 90.0.
        return std::strtoll(text.c_str(), nullptr, 10);
    }
    return std::strtod(text.c_str(), nullptr);
}

bool ToFloat(const nlohmann::json& value, float& result, std::string& error) {
    if (value.is_string()) {
        // What the writer gives values that are not finite. Read back, they would reach
        // transforms, bodies and devices; a file must say what it means in numbers.
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "NaN" || text == "Infinity" || text == "-Infinity") {
            error = "expected a finite number, got \"" + text + "\"";
            return false;
        }
        error = "expected a number, got the string \"" + text + "\"";
        return false;
    }
    if (value.is_number_integer()) {
        // int64 and uint64 convert to float without overflow.
        result = value.is_number_unsigned() ? static_cast<float>(value.get<std::uint64_t>())
                                            : static_cast<float>(value.get<std::int64_t>());
        return true;
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        // Doubles up to half an ulp above FLT_MAX still round to FLT_MAX ("3.4028235e+38").
        const double limit = (2.0 - std::ldexp(1.0, -24)) * std::ldexp(1.0, 127);
        if (!(std::fabs(number) < limit)) {
            error = "expected a number within the float range, got " + value.dump();
            return false;
        }
        if (std::fabs(number) > static_cast<double>(FLT_MAX)) {
            result = number > 0 ? FLT_MAX : -FLT_MAX;
        } else {
            result = static_cast<float>(number);
        }
        return true;
    }
    error = "expected a number, got " + Describe(value);
    return false;
}

namespace {

std::string Scalar(const nlohmann::ordered_json& value) {
    // Numbers and literals directly: a dump per value sets up a serializer each time.
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case nlohmann::json::value_t::number_float: {
            double number = value.get<double>();
            if (std::isfinite(number)) {
                // Shortest round-trip text; a whole number keeps a ".0" so it stays a float.
                std::string text = fmt::format("{}", number);
                if (text.find_first_of(".e") == std::string::npos) {
                    text += ".0";
                }
                return text;
            }
            break;
        }
        default:
            break;
    }
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool IsFlat(const nlohmann::ordered_json& array) {
    for (const auto& element : array) {
        if (element.is_structured()) {
            return false;
        }
    }
    return true;
}

// Comment lines before the value at `pointer`, when it has any.
void CommentInto(const Comments* comments, const std::string& pointer, int indent,
                 std::string& out) {
    if (comments == nullptr) {
        return;
    }
    auto found = comments->find(pointer);
    if (found == comments->end()) {
        return;
    }
    std::string_view text = found->second;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        out.append(static_cast<std::size_t>(indent), ' ');
        out += "// ";
        out += text.substr(0, end);
        out += '\n';
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

void FormatInto(const nlohmann::ordered_json& value, int indent, const std::string& pointer,
                const Comments* comments, std::string& out) {
    if (value.is_object()) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) {
                out += ",\n";
            }
            first = false;
            const std::string child = pointer + "/" + EscapePointerToken(it.key());
            CommentInto(comments, child, indent + 2, out);
            out.append(static_cast<std::size_t>(indent + 2), ' ');
            out += Scalar(nlohmann::ordered_json(it.key()));
            out += ": ";
            FormatInto(it.value(), indent + 2, child, comments, out);
        }
        out += "\n";
        out.append(static_cast<std::size_t>(indent), ' ');
        out += "}";
        return;
    }
    if (value.is_array()) {
        if (value.empty()) {
            out += "[]";
            return;
        }
        if (IsFlat(value)) {
            out += "[";
            for (std::size_t i = 0; i < value.size(); ++i) {
                out += i == 0 ? "" : ", ";
                out += Scalar(value[i]);
            }
            out += "]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) {
                out += ",\n";
            }
            const std::string child = pointer + "/" + std::to_string(i);
            CommentInto(comments, child, indent + 2, out);
            out.append(static_cast<std::size_t>(indent + 2), ' ');
            FormatInto(value[i], indent + 2, child, comments, out);
        }
        out += "\n";
        out.append(static_cast<std::size_t>(indent), ' ');
        out += "]";
        return;
    }
    out += Scalar(value);
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kToRadians = kPi / 180.0;

double Wrap(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) {
        wrapped += 360.0;
    }
    return wrapped >= 360.0 ? 0.0 : wrapped;
}

double RoundTo(double degrees, double quantum) {
    double rounded = Wrap(std::round(degrees / quantum) * quantum);
    // Quanta are powers of ten, so the nearest decimal text is the rounded value itself.
    rounded = std::round(rounded * 1e4) / 1e4;
    return rounded >= 360.0 || rounded == 0.0 ? 0.0 : rounded;  // also folds -0
}

glm::dquat EulerExact(double x, double y, double z) {
    glm::dquat aboutX = glm::angleAxis(x * kToRadians, glm::dvec3(1, 0, 0));
    glm::dquat aboutY = glm::angleAxis(y * kToRadians, glm::dvec3(0, 1, 0));
    glm::dquat aboutZ = glm::angleAxis(z * kToRadians, glm::dvec3(0, 0, 1));
    return aboutY * aboutX * aboutZ;
}

double Distance(const glm::dquat& a, const glm::dquat& b) {
    return 1.0 - std::fabs(glm::dot(a, b));
}

// The engine's Euler decomposition (q = qy * qx * qz) in double precision, with the tilt taken
// by atan2 rather than asin so that it stays exact next to straight up and down.
glm::dvec3 EulerOf(const glm::dquat& rotation, double& cosX) {
    glm::dmat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&m](int row, int column) { return m[column][row]; };
    cosX = std::sqrt(at(0, 2) * at(0, 2) + at(2, 2) * at(2, 2));
    double x = std::atan2(-at(1, 2), cosX);
    double y = 0;
    double z = 0;
    if (cosX > 1e-12) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else if (x > 0) {
        y = std::atan2(at(0, 1), at(0, 0));
    } else {
        y = std::atan2(-at(0, 1), at(0, 0));
    }
    return glm::dvec3(x, y, z) / kToRadians;
}

// Rounded degrees for rotation. The tilt and the turn about up are kept to a ten-thousandth
// of a degree; the roll, which the float rotation pins down less well the nearer the tilt is
// to straight up or down, is rounded more coarsely there, the turn taking up the difference so
// that the rotation itself hardly moves. Within a thousandth of a degree of straight up or
// down the roll is folded into the turn altogether. Written rotations differ from the
// rotation at hand by about a thousandth of a degree at most.
engine::Vector3 RoundedEuler(const glm::dquat& rotation) {
    double cosX = 1;
    glm::dvec3 exact = EulerOf(rotation, cosX);
    double quantum = 1e-4;
    while (quantum < 100.0 && quantum * cosX < 0.99e-4) {
        quantum *= 10;
    }
    double x = RoundTo(exact.x, 1e-4);
    double z = quantum < 100.0 ? RoundTo(exact.z, quantum) : 0.0;
    double shift = exact.z - z;
    double plus = exact.y + shift;
    double minus = exact.y - shift;
    double y =
        Distance(EulerExact(x, plus, z), rotation) <= Distance(EulerExact(x, minus, z), rotation)
            ? plus
            : minus;
    return engine::Vector3(static_cast<float>(x), static_cast<float>(RoundTo(y, 1e-4)),
                           static_cast<float>(z));
}

}  // namespace

std::string Format(const nlohmann::ordered_json& document, const Comments& comments) {
    std::string out;
    CommentInto(&comments, "", 0, out);
    FormatInto(document, 0, "", &comments, out);
    out += "\n";
    return out;
}

engine::Vector3 StableEulerDegrees(engine::Quaternion rotation) {
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w) || glm::dot(rotation, rotation) == 0.0f) {
        return engine::Vector3(0.0f);
    }
    engine::Vector3 degrees = RoundedEuler(glm::dquat(rotation));
    // Reading degrees back goes through the engine's float rotation; a few rounds settle on
    // degrees that reproduce themselves.
    for (int round = 0; round < 8; ++round) {
        engine::Vector3 again = RoundedEuler(glm::dquat(engine::maths::Euler(degrees)));
        if (again == degrees) {
            break;
        }
        degrees = again;
    }
    return degrees;
}

}  // namespace scenefile::json_values
