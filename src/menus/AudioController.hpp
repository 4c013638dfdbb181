#pragma once

#include <optional>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Preferences.hpp"

namespace laneshift {

// A scene's sound switch: the listed sound sources are off while sound is muted. Sounds outside
// the list test "muted" where they play.
class AudioController : public Component {
public:
    std::vector<Object*> audioSourceHold;  // objects that each carry a SoundSource
    FIELDS(AudioController, audioSourceHold)

    // Every listed object carries a sound source.
    std::optional<FieldProblem> onBuilt() override;
    // Any value of "muted" but 0 and 1 leaves the sources as they are.
    void onFrame() override;

private:
    PreferenceRead muted_;

    void setEnabled(bool enabled);
};

}  // namespace laneshift
