/*
 * Stores the tutorial question as answered, shows the loading panel, then loads the menu scene.
 */
#include "menus/SkipStudy.hpp"

#include "game/Maps.hpp"
#include "game/StoreKeys.hpp"
#include "platform/Engine.hpp"

namespace laneshift {

void SkipStudy::skipStudyFunc() {
    prefs().setInt(keys::kStudied, 1);
    if (loadingPanel) loadingPanel->setActive(true);
    engine().scenes().load(scenes::kMenu);
}

}  // namespace laneshift
