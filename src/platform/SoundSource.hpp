#pragma once

#include <string>

#include "platform/Component.hpp"

namespace laneshift {

// Plays a clip (a file under assets/sounds) at its object; the front end mixes what it plays.
class SoundSource final : public Component {
public:
    std::string clip;  // may be empty: plays nothing audible, still recorded
    float volume = 1.0f;
    bool enabled = true;
    FIELDS(SoundSource, clip, volume, enabled)
    METHODS(SoundSource, play)
    ENGINE_COMPONENT

    // Plays the clip and records it; silent while disabled or while the object is inactive.
    void play();
};

}  // namespace laneshift
