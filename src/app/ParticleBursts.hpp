#pragma once

#include <cstddef>
#include <vector>

#include "platform/Types.hpp"

namespace laneshift {

class Engine;

// One camera-facing particle quad: its centre, size and colour.
struct ParticleQuad {
    glm::vec4 centreSize;  // world position, then the quad's side in world units
    Color color;
};

// The particle bursts playing: each effect played starts a burst at its object's position, whose
// particles fly out, fall and fade over the effect's duration in game time (so they stand still
// while the game is paused).
class ParticleBursts {
public:
    // Takes up the effects played during the engine's last frame; call after every frame.
    void update(Engine& engine);
    // The quads at game time `now`; bursts that are over are dropped.
    const std::vector<ParticleQuad>& quads(double now);

private:
    struct Burst {
        Vec3 origin;
        Color color;
        float size;
        int count;
        float duration;
        double start;
    };

    std::size_t seen_ = 0;  // entries of the engine's particle record already taken up
    std::vector<Burst> bursts_;
    std::vector<ParticleQuad> quads_;
};

}  // namespace laneshift
