#include "tovra/platform/engine/Maths.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::maths {

Quaternion AngleAxis(float degrees, Vector3 axis) {
    float length = glm::length(axis);
    if (length <= 0.0f) {
        return Identity();
    }
    return glm::angleAxis(degrees * kDegreesToRadians, axis / length);
}

namespace {

// glm::angleAxis about a unit axis, without the sine and cosine for a turn of exactly +0
// degrees, whose rotation is the identity with the very bits angleAxis gives it (cos 0 is 1,
// sin 0 is +0, and +0 times the axis is +0). Scene behaviours pose bones by Euler angles about
// one axis, many bones a frame.
Quaternion TurnAbout(float degrees, Vector3 unitAxis) {
    if (degrees == 0.0f && !std::signbit(degrees)) {
        return Quaternion(1, 0, 0, 0);
    }
    return glm::angleAxis(degrees * kDegreesToRadians, unitAxis);
}

}  // namespace

Quaternion Euler(Vector3 degrees) {
    Quaternion aboutX = TurnAbout(degrees.x, kRight);
    Quaternion aboutY = TurnAbout(degrees.y, kUp);
    Quaternion aboutZ = TurnAbout(degrees.z, kForward);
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

namespace {

// Four floats that the compiler keeps in one vector register; arithmetic on them is lane by
// lane, the same operations glm does on each float.
using Lanes = float __attribute__((vector_size(16)));

struct Columns {
    Lanes column[4];
};

Vector4 VectorOf(Lanes lanes) {
    return Vector4(lanes[0], lanes[1], lanes[2], lanes[3]);
}

// glm's column of a matrix product, a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3], in
// its order of additions.
Lanes ProductColumn(const Columns& a, Lanes b) {
    return a.column[0] * b[0] + a.column[1] * b[1] + a.column[2] * b[2] + a.column[3] * b[3];
}

Columns Product(const Columns& a, const Columns& b) {
    return Columns{{ProductColumn(a, b.column[0]), ProductColumn(a, b.column[1]),
                    ProductColumn(a, b.column[2]), ProductColumn(a, b.column[3])}};
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

const Lanes kAxisX{1, 0, 0, 0};
const Lanes kAxisY{0, 1, 0, 0};
const Lanes kAxisZ{0, 0, 1, 0};
const Lanes kAxisW{0, 0, 0, 1};

// glm::translate(I, position), glm::mat4_cast(rotation) and glm::scale(I, scale) as glm forms
// their columns.
Columns Translation(Vector3 position) {
    return Columns{{kAxisX, kAxisY, kAxisZ,
                    kAxisX * position.x + kAxisY * position.y + kAxisZ * position.z + kAxisW}};
}

Columns RotationOf(Quaternion rotation) {
    const glm::mat3 r = glm::mat3_cast(rotation);
    return Columns{{Lanes{r[0][0], r[0][1], r[0][2], 0}, Lanes{r[1][0], r[1][1], r[1][2], 0},
                    Lanes{r[2][0], r[2][1], r[2][2], 0}, kAxisW}};
}

Columns Scaling(Vector3 scale) {
    return Columns{{kAxisX * scale.x, kAxisY * scale.y, kAxisZ * scale.z, kAxisW}};
}

Columns LocalColumns(Vector3 position, Quaternion rotation, Vector3 scale) {
    return Product(Product(Translation(position), RotationOf(rotation)), Scaling(scale));
}

Columns ColumnsOf(const Matrix4& m) {
    return Columns{
        {Lanes{m[0][0], m[0][1], m[0][2], m[0][3]}, Lanes{m[1][0], m[1][1], m[1][2], m[1][3]},
         Lanes{m[2][0], m[2][1], m[2][2], m[2][3]}, Lanes{m[3][0], m[3][1], m[3][2], m[3][3]}}};
}

Matrix4 MatrixOf(const Columns& columns) {
    return Matrix4(VectorOf(columns.column[0]), VectorOf(columns.column[1]),
                   VectorOf(columns.column[2]), VectorOf(columns.column[3]));
}

// The last column of the products. With finite values the rotation and scale columns only add
// zeros to the translation's; otherwise their infinities and NaNs spread as glm spreads them.
Lanes LocalOrigin(Vector3 position, Quaternion rotation, Vector3 scale) {
    if (IsFinite(position) && IsFinite(rotation)) {
        return Translation(position).column[3];
    }
    return LocalColumns(position, rotation, scale).column[3];
}

}  // namespace

Matrix4 TranslationRotationScale(Vector3 position, Quaternion rotation, Vector3 scale) {
    return MatrixOf(LocalColumns(position, rotation, scale));
}

Matrix4 TranslationRotationScale(const Matrix4& parent, Vector3 position, Quaternion rotation,
                                 Vector3 scale) {
    return MatrixOf(Product(ColumnsOf(parent), LocalColumns(position, rotation, scale)));
}

Matrix4 Product(const Matrix4& parent, const Matrix4& local) {
    return MatrixOf(Product(ColumnsOf(parent), ColumnsOf(local)));
}

Vector4 TranslationRotationScaleOrigin(Vector3 position, Quaternion rotation, Vector3 scale) {
    return VectorOf(LocalOrigin(position, rotation, scale));
}

Vector4 TranslationRotationScaleOrigin(const Matrix4& parent, Vector3 position, Quaternion rotation,
                                       Vector3 scale) {
    return VectorOf(ProductColumn(ColumnsOf(parent), LocalOrigin(position, rotation, scale)));
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

float Repeat(float value, float length) {
    return std::clamp(value - std::floor(value / length) * length, 0.0f, length);
}

}  // namespace engine::maths
