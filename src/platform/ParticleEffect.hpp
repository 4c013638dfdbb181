#pragma once

#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Types.hpp"

namespace laneshift {

// A burst of particles at its object, drawn by the front end when played.
class ParticleEffect final : public Component {
public:
    Color color{1, 1, 1, 1};
    float size = 0.1f;  // world units
    std::int32_t count = 20;
    float duration = 0.5f;  // seconds of game time
    FIELDS(ParticleEffect, color, size, count, duration)
    METHODS(ParticleEffect, play)
    ENGINE_COMPONENT

    // Starts the burst and records it; nothing while the object is inactive.
    void play();
};

}  // namespace laneshift
