#include "tovra/platform/engine/Maths.h"

#include <algorithm>
#include <cmath>

namespace engine::maths {

Quaternion AngleAxis(float degrees, Vector3 axis) {
    float length = glm::length(axis);
    if (length <= 0.0f) {
        return Identity();
    }
    return glm::angleAxis(degrees * kDegreesToRadians, axis / length);
}

Quaternion Euler(Vector3 degrees) {
    Quaternion aboutX = glm::angleAxis(degrees.x * kDegreesToRadians, kRight);
    Quaternion aboutY = glm::angleAxis(degrees.y * kDegreesToRadians, kUp);
    Quaternion aboutZ = glm::angleAxis(degrees.z * kDegreesToRadians, kForward);
    return aboutY * aboutX * aboutZ;
}

namespace {

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative value can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Vector3 EulerAngles(Quaternion rotation) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm is column-major: element (row r, column c) is m[c][r].
    auto at = [&m](int row, int column) { return m[column][row]; };
    float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999995f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else if (sinX > 0.0f) {
        y = std::atan2(at(0, 1), at(0, 0));
    } else {
        y = std::atan2(-at(0, 1), at(0, 0));
    }
    return Vector3(WrapDegrees(x * kRadiansToDegrees), WrapDegrees(y * kRadiansToDegrees),
                   WrapDegrees(z * kRadiansToDegrees));
}

float Yaw(Quaternion rotation) {
    return EulerAngles(rotation).y;
}

Quaternion Nlerp(Quaternion from, Quaternion to, float t) {
    t = Clamp01(t);
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    Quaternion mixed = from * (1.0f - t) + to * t;
    float length = glm::length(mixed);
    if (length <= 0.0f) {
        return Identity();
    }
    return mixed / length;
}

Vector3 NormalizedOrZero(Vector3 v, float epsilon) {
    float length = glm::length(v);
    return length > epsilon ? v / length : Vector3(0.0f);
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float Repeat(float value, float length) {
    return std::clamp(value - std::floor(value / length) * length, 0.0f, length);
}

}  // namespace engine::maths
