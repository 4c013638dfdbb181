#include "platform/Types.hpp"

#include <limits>

namespace laneshift {

std::int32_t saturatingAdd(std::int32_t a, std::int64_t b) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    // Compared before adding, so that no b, however large, overflows the sum itself.
    if (b > kHigh - a) return static_cast<std::int32_t>(kHigh);
    if (b < kLow - a) return static_cast<std::int32_t>(kLow);
    return static_cast<std::int32_t>(a + b);
}

Quat eulerDegrees(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat x = glm::angleAxis(r.x, Vec3{1, 0, 0});
    const Quat y = glm::angleAxis(r.y, Vec3{0, 1, 0});
    const Quat z = glm::angleAxis(r.z, Vec3{0, 0, 1});
    return y * x * z;
}

Quat lerpRotation(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1 - t) + b * t);
}

}  // namespace laneshift
