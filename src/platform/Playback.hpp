#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace laneshift {

// A sound played: the frame, the path of the source's object and the clip.
struct SoundPlay {
    std::int64_t frame;
    std::string object;
    std::string clip;
    bool operator==(const SoundPlay&) const = default;
};

// A particle effect played: the frame and the path of its object.
struct ParticlePlay {
    std::int64_t frame;
    std::string object;
    bool operator==(const ParticlePlay&) const = default;
};

// Every sound and particle effect played during the run, in order, for the report and the front
// end's mixer. Kept by the engine across scene loads.
class Playback {
public:
    void recordSound(std::int64_t frame, std::string object, std::string clip) {
        sounds_.push_back({frame, std::move(object), std::move(clip)});
    }
    void recordParticles(std::int64_t frame, std::string object) {
        particles_.push_back({frame, std::move(object)});
    }
    const std::vector<SoundPlay>& sounds() const { return sounds_; }
    const std::vector<ParticlePlay>& particles() const { return particles_; }

private:
    std::vector<SoundPlay> sounds_;
    std::vector<ParticlePlay> particles_;
};

}  // namespace laneshift
