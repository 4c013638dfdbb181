#pragma once

#include "platform/Component.hpp"
#include "platform/Object.hpp"

namespace laneshift {

// The settings screen: sound off and on with an indicator of which is in force, and the erase of
// the player's progress with its notice.
class ManagerAudio : public Component {
public:
    Object* on = nullptr;                   // shown while sound is on
    Object* off = nullptr;                  // shown while sound is off
    Object* loadingPanel = nullptr;         // covers the screen while a scene loads
    Object* textDeletedProgress = nullptr;  // the notice that progress was erased
    FIELDS(ManagerAudio, on, off, loadingPanel, textDeletedProgress)
    METHODS(ManagerAudio, mute, unmute, undoProgress, textDeletedProgressOff, openScene)

    // The sound indicator.
    void onFrame() override;

    void mute();
    void unmute();
    // Erases every key but the two map grants, and keeps the tutorial question and the rating
    // prompt away.
    void undoProgress();
    void textDeletedProgressOff();
    // Leaves the screen for scene `sceneId`, behind the loading panel.
    void openScene(int sceneId);

private:
    static void setShown(Object* target, bool shown);
};

}  // namespace laneshift
