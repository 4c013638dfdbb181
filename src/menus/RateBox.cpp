#include "menus/RateBox.hpp"

#include "game/StoreKeys.hpp"
#include "menus/Menu.hpp"
#include "platform/Engine.hpp"

namespace laneshift {

void RateBox::rate() {
    engine().storePage().open();
    prefs().setInt(keys::kRated, 1);
    close();
}

// Past 2, so this launch's later menu starts never offer it.
void RateBox::remindLater() {
    Menu::remindCnt = 3;
    close();
}

void RateBox::remindNewer() {
    prefs().setInt(keys::kRated, 1);
    close();
}

void RateBox::close() {
    object().setActive(false);
    if (bg) bg->setActive(false);
}

}  // namespace laneshift
