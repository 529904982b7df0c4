#pragma once
// The engine's vector and rotation conventions on top of GLM: x right, y up, z forward; a
// positive angle about up turns forward toward right, about right turns forward down, about
// forward turns up toward the left. Euler angles are degrees, applied z, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

namespace maths {

inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.29578f;
inline constexpr float kLargestFloat = 3.4028235e38f;
inline constexpr float kSmallestPositiveFloat = 1.401298e-45f;

inline const Vector3 kRight{1, 0, 0};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kForward{0, 0, 1};

inline Quaternion Identity() {
    return Quaternion(1, 0, 0, 0);
}

// Rotation by `degrees` about `axis` (need not be normalised; a zero axis gives identity).
Quaternion AngleAxis(float degrees, Vector3 axis);

// Euler angles in degrees to a rotation: q = qy * qx * qz.
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}

// Euler angles in degrees of a rotation, each read back in [0, 360).
Vector3 EulerAngles(Quaternion rotation);

// The Euler y angle, in [0, 360).
float Yaw(Quaternion rotation);

// Normalised linear interpolation along the shorter arc; t is clamped to [0, 1].
Quaternion Nlerp(Quaternion from, Quaternion to, float t);

// Vertical component set to 0.
inline Vector3 Flatten(Vector3 v) {
    return Vector3(v.x, 0, v.z);
}

// v / |v| when |v| > epsilon, else zero.
Vector3 NormalizedOrZero(Vector3 v, float epsilon = 1e-5f);

// glm::translate(I, position) * glm::mat4_cast(rotation) * glm::scale(I, scale), and `parent`
// times it, with the bits glm gives them: the same operations on four floats at a time.
// Transforms build these whenever they or an ancestor moved, many times a frame.
Matrix4 TranslationRotationScale(Vector3 position, Quaternion rotation, Vector3 scale);
Matrix4 TranslationRotationScale(const Matrix4& parent, Vector3 position, Quaternion rotation,
                                 Vector3 scale);
// parent * local with the bits glm gives it; with local from TranslationRotationScale, the
// same as TranslationRotationScale(parent, ...). Lets a kept local matrix be used again.
Matrix4 Product(const Matrix4& parent, const Matrix4& local);
// The last column of TranslationRotationScale(position, ...) for a finite position, whatever the
// rotation and scale: the coordinates themselves, except that a zero comes out +0 (the + 0).
inline Vector4 TranslationOrigin(Vector3 position) {
    return Vector4(position.x + 0.0f, position.y + 0.0f, position.z + 0.0f, 1.0f);
}
// The last column of those matrices (where they put the origin), without the rest.
Vector4 TranslationRotationScaleOrigin(Vector3 position, Quaternion rotation, Vector3 scale);
Vector4 TranslationRotationScaleOrigin(const Matrix4& parent, Vector3 position, Quaternion rotation,
                                       Vector3 scale);

float Clamp01(float value);
float Repeat(float value, float length);

}  // namespace maths
}  // namespace engine
