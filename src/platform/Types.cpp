#include "platform/Types.hpp"

namespace laneshift {

Quat eulerDegrees(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat x = glm::angleAxis(r.x, Vec3{1, 0, 0});
    const Quat y = glm::angleAxis(r.y, Vec3{0, 1, 0});
    const Quat z = glm::angleAxis(r.z, Vec3{0, 0, 1});
    return y * x * z;
}

}  // namespace laneshift
