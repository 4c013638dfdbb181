#include "menus/ManagerAudio.hpp"

#include "game/StoreKeys.hpp"
#include "platform/Engine.hpp"
#include "platform/SoundSource.hpp"

namespace laneshift {

// Any value but 0 and 1 leaves the indicator as it is.
void ManagerAudio::onFrame() {
    const int muted = prefs().getInt(keys::kMuted);
    if (muted == 1) {
        setShown(off, true);
        setShown(on, false);
    } else if (muted == 0) {
        setShown(on, true);
        setShown(off, false);
    }
}

void ManagerAudio::mute() { prefs().setInt(keys::kMuted, 1); }

void ManagerAudio::unmute() { prefs().setInt(keys::kMuted, 0); }

// The erase sound plays whatever "muted" says; only the scene's sound switch can silence it.
void ManagerAudio::undoProgress() {
    const int space = prefs().getInt(keys::kSpace);
    const int iclands = prefs().getInt(keys::kIclands);
    if (auto* sound = object().get<SoundSource>()) sound->play();
    setShown(textDeletedProgress, true);
    callLater("textDeletedProgressOff", 1.3);
    prefs().deleteAll();
    prefs().setInt(keys::kStudied, 1);
    prefs().setInt(keys::kRated, 1);
    prefs().setInt(keys::kSpace, space);
    prefs().setInt(keys::kIclands, iclands);
}

void ManagerAudio::textDeletedProgressOff() { setShown(textDeletedProgress, false); }

void ManagerAudio::openScene(int sceneId) {
    setShown(loadingPanel, true);
    engine().scenes().loadAsync(sceneId);
}

void ManagerAudio::setShown(Object* target, bool shown) {
    if (target) target->setActive(shown);
}

}  // namespace laneshift
