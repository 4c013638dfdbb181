#include "menus/SliderMaps.hpp"

#include "menus/Menu.hpp"
#include "platform/Preferences.hpp"
#include "platform/Statics.hpp"
#include "run/StoreKeys.hpp"

namespace laneshift {

std::int32_t SliderMaps::currId = 0;
STATICS(SliderMaps, currId)

// A gated map: its unlock key, locked panel, notice flag and text, and the record that opens it
// (no record key: granted at every menu start).
struct SliderMaps::Unlock {
    std::string_view key;
    std::size_t panel;
    std::string_view flag;
    std::string_view text;
    int recordMap;
    std::int32_t threshold;
};

namespace {

using Unlock = SliderMaps::Unlock;

constexpr Unlock kRoof{keys::kRoof, 0, keys::kRoofFirst, "Roof is available now!", 0, 300};
constexpr Unlock kArctic{keys::kArctic, 1, keys::kArcticFirst, "Arctic is available now!", 1, 400};
constexpr Unlock kDesert{keys::kDesert, 2, keys::kDesertFirst, "Desert is available now!", 2, 600};
constexpr Unlock kVillage{
    keys::kVillage, 3, keys::kVillageFirst, "Village is available now!", 5, 1000};
constexpr Unlock kRecordMaps[] = {kRoof, kArctic, kDesert, kVillage};
constexpr Unlock kSpace{keys::kSpace, 4, keys::kSpaceFirst, "Space is available now!", -1, 0};
constexpr Unlock kIclands{
    keys::kIclands, 5, keys::kIclandsFirst, "Paradise Islands are available now!", -1, 0};

// The maps open from the start, announced one per menu start in this order.
struct FirstRank {
    std::string_view flag;
    std::string_view text;
};
constexpr FirstRank kFirstRank[] = {
    {keys::kJurrassicFirst, "Jurassic peroid is available now!"},
    {keys::kSpaceFirst1, "Space is available now!"},
    {keys::kAquaFirst, "Aquarium is available now!"},
};

}  // namespace

void SliderMaps::onStart() {
    setNoticeShown(false);
    buySpace();
    buyIclands();
    checkAvailableMaps();
    firstRankNotice();
    recordMapNotices();
    spaceNotice();
    iclandsNotice();
}

void SliderMaps::onFrame() {
    Menu::hi = keys::hiKey(currId);
    for (Object* map : maps)
        if (map) map->setActive(false);
    if (currId >= 0 && static_cast<std::size_t>(currId) < maps.size() && maps[currId])
        maps[currId]->setActive(true);
}

void SliderMaps::left() {
    const auto count = static_cast<std::int32_t>(maps.size());
    currId = currId < 1 ? count - 1 : currId - 1;
}

void SliderMaps::right() {
    const auto count = static_cast<std::int32_t>(maps.size());
    currId = currId >= count - 1 ? 0 : currId + 1;
}

void SliderMaps::buySpace() {
    if (prefs().getInt(keys::kSpace) == 1) return;
    prefs().setInt(keys::kSpace, 1);
    spaceNotice();
    iclandsNotice();
}

void SliderMaps::buyIclands() {
    if (prefs().getInt(keys::kIclands) == 1) return;
    prefs().setInt(keys::kIclands, 1);
    spaceNotice();
    iclandsNotice();
}

void SliderMaps::checkAvailableMaps() {
    for (const Unlock& unlock : kRecordMaps)
        if (prefs().getInt(keys::hiKey(unlock.recordMap)) >= unlock.threshold)
            prefs().setInt(unlock.key, 1);
}

void SliderMaps::firstRankNotice() {
    if (newLevelAvailable && newLevelAvailable->object().activeSelf()) return;
    for (const FirstRank& map : kFirstRank) {
        if (prefs().getInt(map.flag) != 0) continue;
        notice(map.text, map.flag);
        return;
    }
}

void SliderMaps::recordMapNotices() {
    for (const Unlock& unlock : kRecordMaps) announce(unlock);
}

void SliderMaps::spaceNotice() { announce(kSpace); }

void SliderMaps::iclandsNotice() { announce(kIclands); }

// Only an open map is announced: a fresh install must not use up the notices of locked maps.
void SliderMaps::announce(const Unlock& unlock) {
    if (prefs().getInt(unlock.key) != 1) return;
    if (unlock.panel < panelsClosed.size() && panelsClosed[unlock.panel])
        panelsClosed[unlock.panel]->setActive(false);
    if (prefs().getInt(unlock.flag) == 0) notice(unlock.text, unlock.flag);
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
