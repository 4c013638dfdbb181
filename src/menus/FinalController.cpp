/*
 * Ends the tutorial with one delayed scene load.
 */
#include "menus/FinalController.hpp"

#include "game/Maps.hpp"
#include "platform/Engine.hpp"

namespace laneshift {

// The text must match the method name listed in METHODS.
void FinalController::onCreate() { callLater("finishStudy", 2); }

void FinalController::finishStudy() {
    if (loadingPanel) loadingPanel->setActive(true);
    engine().scenes().load(scenes::kMenu);
}

}  // namespace laneshift
