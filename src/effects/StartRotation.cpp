/*
 * Adds one random tilt, multiplied onto the rotation the object already has, so a tilt set
 * beforehand is kept.
 */
#include "effects/StartRotation.hpp"

#include "platform/Object.hpp"
#include "platform/Random.hpp"

namespace laneshift {

void StartRotation::onCreate() {
    const int degrees = random().range(-5, 5);
    object().setLocalRotation(object().localRotation() *
                              eulerDegrees({0, 0, static_cast<float>(degrees)}));
}

}  // namespace laneshift
