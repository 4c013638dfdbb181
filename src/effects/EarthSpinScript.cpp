/*
 * Spins an object by multiplying the turn on the left, which keeps the axis the world's.
 */
#include "effects/EarthSpinScript.hpp"

#include "platform/Object.hpp"
#include "platform/Time.hpp"

namespace laneshift {

void EarthSpinScript::onFrame() {
    const float degrees = speed * time().deltaTime();
    object().setRotation(turnAbout(glm::radians(degrees), Vec3{0, 1, 0}) * object().rotation());
}

}  // namespace laneshift
