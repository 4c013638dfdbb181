/*
 * Drives the map carousel and the unlocking behind it. At start, unlock keys are brought up to
 * date before the notices are considered, because a notice is given only for a map whose key
 * already reads 1. Each notice has a stored flag that is written as it is shown, so it does not
 * return while that flag is kept. The selected index is static and also decides which record the
 * menu displays.
 */
#include "menus/SliderMaps.hpp"

#include "game/Maps.hpp"
#include "game/StoreKeys.hpp"
#include "menus/Menu.hpp"
#include "platform/Preferences.hpp"
#include "platform/Statics.hpp"

namespace laneshift {

std::int32_t SliderMaps::currId = 0;
STATICS(SliderMaps, currId)

void SliderMaps::onStart() {
    // Hidden first, since the grants that follow may already show a notice.
    setNoticeShown(false);
    for (const MapRow& map : kMaps)
        if (map.unlock == Unlock::EveryMenuStart) grant(map);
    // Must run before recordMapNotices, which passes over maps that are still locked.
    checkAvailableMaps();
    firstRankNotice();
    recordMapNotices();
    spaceNotice();
    iclandsNotice();
}

void SliderMaps::onFrame() {
    Menu::hi = keys::hiKey(currId);
    // Hides every preview, then shows the selected one; an index outside the list shows none.
    for (Object* map : maps)
        if (map) map->setActive(false);
    if (currId >= 0 && static_cast<std::size_t>(currId) < maps.size() && maps[currId])
        maps[currId]->setActive(true);
}

// Wraps at the ends: with 7 previews, left from 0 goes to 6 and right from 6 goes to 0.
void SliderMaps::left() {
    const auto count = static_cast<std::int32_t>(maps.size());
    currId = currId < 1 ? count - 1 : currId - 1;
}

void SliderMaps::right() {
    const auto count = static_cast<std::int32_t>(maps.size());
    currId = currId >= count - 1 ? 0 : currId + 1;
}

void SliderMaps::buySpace() { grant(kMaps[maps::kSpace]); }

void SliderMaps::buyIclands() { grant(kMaps[maps::kIslands]); }

void SliderMaps::grant(const MapRow& map) {
    // A map already granted stops here, so repeating the call announces nothing.
    if (prefs().getInt(map.unlockKey) == 1) return;
    prefs().setInt(map.unlockKey, 1);
    spaceNotice();
    iclandsNotice();
}

// Reaching the threshold exactly is enough. The key is written without a notice; recordMapNotices
// gives that later in the start.
void SliderMaps::checkAvailableMaps() {
    for (const MapRow& map : kMaps)
        if (map.unlock == Unlock::Record &&
            prefs().getInt(kMaps[map.recordMap].recordKey) >= map.threshold)
            prefs().setInt(map.unlockKey, 1);
}

void SliderMaps::firstRankNotice() {
    // Gives way to a notice that a grant has just put up; the unused flags then wait for a later
    // start.
    if (newLevelAvailable && newLevelAvailable->object().activeSelf()) return;
    for (const FirstRankNotice& map : kFirstRankNotices) {
        if (prefs().getInt(map.flag) != 0) continue;
        // One notice per call: the first row whose flag is still 0.
        notice(map.text, map.flag);
        return;
    }
}

void SliderMaps::recordMapNotices() {
    for (const MapRow& map : kMaps)
        if (map.unlock == Unlock::Record) announce(map);
}

void SliderMaps::spaceNotice() { announce(kMaps[maps::kSpace]); }

void SliderMaps::iclandsNotice() { announce(kMaps[maps::kIslands]); }

// Only an open map is announced: a fresh install must not use up the notices of locked maps.
void SliderMaps::announce(const MapRow& map) {
    if (prefs().getInt(map.unlockKey) != 1) return;
    const auto panel = static_cast<std::size_t>(map.lockedPanel);
    // The locked panel is lifted at every call, whether or not the notice was given before.
    if (panel < panelsClosed.size() && panelsClosed[panel]) panelsClosed[panel]->setActive(false);
    if (prefs().getInt(map.noticeFlag) == 0) notice(map.noticeText, map.noticeFlag);
}

void SliderMaps::notice(std::string_view text, std::string_view flag) {
    if (newLevelAvailable) newLevelAvailable->text = text;
    setNoticeShown(true);
    prefs().setInt(flag, 1);
}

void SliderMaps::setNoticeShown(bool shown) {
    if (newLevelAvailable) newLevelAvailable->object().setActive(shown);
}

}  // namespace laneshift
