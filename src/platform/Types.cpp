/*
 * Does the game's clamped addition and its rotation arithmetic. The builders go through turnAbout,
 * which eulerDegrees calls once per axis. The two blends first flip one quaternion if needed to
 * take the shorter way, then differ in cost and in how steady the turn is.
 */
#include "platform/Types.hpp"

#include <cmath>
#include <limits>

namespace laneshift {

std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    // Compared before adding, so that no b, however large, overflows the sum itself.
    if (b > kHigh - a) return static_cast<std::int32_t>(kHigh);
    // kLow - a is 64-bit, so it cannot overflow: for a = -2147483640 it is -8, and b = -9 gives
    // the lower bound.
    if (b < kLow - a) return static_cast<std::int32_t>(kLow);
    return static_cast<std::int32_t>(a + b);
}

namespace {

float sine(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }

}  // namespace

Quat turnAbout(float radians, Vec3 axis) {
    const double half = static_cast<double>(radians) / 2;
    return Quat(static_cast<float>(std::cos(half)), axis * static_cast<float>(std::sin(half)));
}

Quat eulerDegrees(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat x = turnAbout(r.x, Vec3{1, 0, 0});
    const Quat y = turnAbout(r.y, Vec3{0, 1, 0});
    const Quat z = turnAbout(r.z, Vec3{0, 0, 1});
    // The rightmost factor acts first, so reordering this product changes the convention.
    return y * x * z;
}

// glm::slerp's steps, with its float sines and arc cosine taken as above.
Quat slerpRotation(Quat a, Quat b, float t) {
    float cosAngle = glm::dot(a, b);
    if (cosAngle < 0) {
        b = -b;
        cosAngle = -cosAngle;
    }
    // Near-equal rotations would divide by a sine close to zero, and rounding can push the cosine
    // above 1, where acos gives NaN.
    if (cosAngle > 1 - glm::epsilon<float>())
        return Quat(glm::mix(a.w, b.w, t), glm::mix(a.x, b.x, t), glm::mix(a.y, b.y, t),
                    glm::mix(a.z, b.z, t));
    const float angle = static_cast<float>(std::acos(static_cast<double>(cosAngle)));
    return (sine((1 - t) * angle) * a + sine(t * angle) * b) / sine(angle);
}

Quat lerpRotation(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1 - t) + b * t);
}

}  // namespace laneshift
