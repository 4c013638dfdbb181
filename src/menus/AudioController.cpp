/*
 * Checks the listed holders once they are built, then each frame applies the stored mute setting
 * to their sources, so other code only has to write the setting.
 */
#include "menus/AudioController.hpp"

#include <string>

#include "game/StoreKeys.hpp"
#include "platform/Preferences.hpp"
#include "platform/SoundSource.hpp"

namespace laneshift {

std::optional<FieldProblem> AudioController::onBuilt() {
    // Stops at the first bad entry and names it by index: audioSourceHold/2 is the third.
    for (std::size_t i = 0; i < audioSourceHold.size(); ++i)
        if (!audioSourceHold[i] || !audioSourceHold[i]->get<SoundSource>())
            return FieldProblem{"audioSourceHold/" + std::to_string(i),
                                "an object with a SoundSource"};
    return std::nullopt;
}

void AudioController::onFrame() {
    const int muted = muted_.get(prefs(), keys::kMuted);
    if (muted == 1)
        setEnabled(false);
    else if (muted == 0)
        setEnabled(true);
}

void AudioController::setEnabled(bool enabled) {
    for (Object* holder : audioSourceHold)
        if (auto* source = holder ? holder->get<SoundSource>() : nullptr) source->enabled = enabled;
}

}  // namespace laneshift
