#include "app/ParticleBursts.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/ParticleEffect.hpp"

namespace laneshift {

namespace {

constexpr float kSpeed = 2.5f;    // world units a second at the start
constexpr float kGravity = 4.0f;  // world units a second squared

// A fixed pseudo-random direction for particle `i`, so every burst looks alike.
Vec3 direction(int i) {
    const float golden = 2.39996323f;
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 32.0f;
    const float radius = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float angle = golden * static_cast<float>(i);
    return {radius * std::cos(angle), std::abs(y) * 0.8f + 0.2f, radius * std::sin(angle)};
}

}  // namespace

void ParticleBursts::update(Engine& engine) {
    const auto& played = engine.playback().particles();
    for (; seen_ < played.size(); ++seen_) {
        if (played[seen_].frame != engine.time().frame()) continue;
        const Object* object = engine.scene().find(played[seen_].object);
        const auto* effect = object ? object->get<ParticleEffect>() : nullptr;
        // An effect destroyed in the frame it played leaves nothing to draw.
        if (!effect) continue;
        bursts_.push_back({object->position(), effect->color, effect->size, effect->count,
                           effect->duration, engine.time().gameTime()});
    }
}

const std::vector<ParticleQuad>& ParticleBursts::quads(double now) {
    std::erase_if(bursts_, [now](const Burst& b) { return now - b.start >= b.duration; });
    quads_.clear();
    for (const Burst& burst : bursts_) {
        const auto age = static_cast<float>(now - burst.start);
        const float left = 1.0f - age / std::max(burst.duration, 1e-3f);
        for (int i = 0; i < burst.count; ++i) {
            const Vec3 at = burst.origin + direction(i % 32) * (kSpeed * age) -
                            Vec3(0, 0.5f * kGravity * age * age, 0);
            quads_.push_back({{at, burst.size * (0.5f + 0.5f * left)},
                              {burst.color.r, burst.color.g, burst.color.b, burst.color.a * left}});
        }
    }
    return quads_;
}

}  // namespace laneshift
