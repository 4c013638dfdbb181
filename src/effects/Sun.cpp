#include "effects/Sun.hpp"

#include "platform/Object.hpp"

namespace laneshift {

namespace {

// The three half-turns in the scene files' order (z, then x, then y), composed in double so that
// the float cosine of 90 degrees does not turn the object a little every frame.
Quat halfTurns() {
    const double half = glm::pi<double>();
    const glm::dquat x = glm::angleAxis(half, glm::dvec3{1, 0, 0});
    const glm::dquat y = glm::angleAxis(half, glm::dvec3{0, 1, 0});
    const glm::dquat z = glm::angleAxis(half, glm::dvec3{0, 0, 1});
    return Quat(y * x * z);
}

}  // namespace

void Sun::onFrame() {
    static const Quat turns = halfTurns();
    object().setLocalRotation(object().localRotation() * turns);
}

}  // namespace laneshift
