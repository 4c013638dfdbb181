/*
 * Applies a fixed turn on each frame, without using elapsed time.
 */
#include "effects/Planet.hpp"

#include "platform/Object.hpp"

namespace laneshift {

void Planet::onFrame() {
    object().setLocalRotation(object().localRotation() * eulerDegrees({0, 1, 0}));
}

}  // namespace laneshift
