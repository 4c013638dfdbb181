#include "menus/SkipStudy.hpp"

#include "platform/Engine.hpp"
#include "run/StoreKeys.hpp"

namespace laneshift {

void SkipStudy::skipStudyFunc() {
    prefs().setInt(keys::kStudied, 1);
    if (loadingPanel) loadingPanel->setActive(true);
    engine().scenes().load(0);
}

}  // namespace laneshift
