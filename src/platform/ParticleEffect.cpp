/*
 * Playing a burst records the current frame and the object's path in playback.
 */
#include "platform/ParticleEffect.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

void ParticleEffect::play() {
    if (!object().activeInHierarchy()) return;
    engine().playback().recordParticles(time().frame(), object().path());
}

}  // namespace laneshift
