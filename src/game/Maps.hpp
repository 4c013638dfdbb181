// The scenes by build index, the nine maps and the menu's ways into them.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/StoreKeys.hpp"

namespace laneshift {

// Build indices, as scenes/catalogue.json lists them (10 has no scene).
namespace scenes {
inline constexpr int kMenu = 0;
inline constexpr int kBase = 1;
inline constexpr int kShop = 2;
inline constexpr int kSettings = 3;
inline constexpr int kJurassic = 4;
inline constexpr int kAquarium = 5;
inline constexpr int kRoof = 6;
inline constexpr int kArctic = 7;
inline constexpr int kDesert = 8;
inline constexpr int kVillage = 9;
inline constexpr int kSpace = 11;
inline constexpr int kIslands = 12;
inline constexpr int kTutorial = 13;
// The practice scenes of the simpler controllers.
inline constexpr int kSwipeLanes = 14;
inline constexpr int kArrowLanes = 15;
inline constexpr int kRollingBall = 16;
}  // namespace scenes

// Map indices: the selector's order, and the N of each record key "hiN".
namespace maps {
inline constexpr int kBase = 0;
inline constexpr int kJurassic = 1;
inline constexpr int kAquarium = 2;
inline constexpr int kRoof = 3;
inline constexpr int kArctic = 4;
inline constexpr int kDesert = 5;
inline constexpr int kVillage = 6;
inline constexpr int kSpace = 7;
inline constexpr int kIslands = 8;
inline constexpr int kCount = 9;
}  // namespace maps

// How a gated map opens.
enum class Unlock {
    Open,            // open from the start
    Record,          // a record on another map reaches a threshold
    EveryMenuStart,  // granted again at every menu start
};

// One map. Empty texts mean none; `lockedPanel` is -1 for a map with no locked panel.
struct MapRow {
    int scene;
    std::string_view name;
    std::string_view unlockKey;  // must read exactly 1 before the menu opens the map
    Unlock unlock;
    std::string_view openFlag;    // written whenever the menu opens the map
    std::string_view noticeFlag;  // the selector's "now available" notice, shown once
    std::string_view noticeText;
    int lockedPanel;  // index into the selector's locked panels
    int recordMap;    // the map whose record unlocks this one
    std::int32_t threshold;
    std::string_view recordKey;
};

inline constexpr MapRow kMaps[maps::kCount] = {
    {scenes::kBase, "base", "", Unlock::Open, "", "", "", -1, -1, 0, "hi0"},
    {scenes::kJurassic, "jurassic", "", Unlock::Open, keys::kJurrassicFirst, "", "", -1, -1, 0,
     "hi1"},
    {scenes::kAquarium, "aquarium", "", Unlock::Open, keys::kAquaFirst, "", "", -1, -1, 0, "hi2"},
    {scenes::kRoof, "roof", keys::kRoof, Unlock::Record, "", keys::kRoofFirst,
     "Roof is available now!", 0, maps::kBase, 300, "hi3"},
    {scenes::kArctic, "arctic", keys::kArctic, Unlock::Record, "", keys::kArcticFirst,
     "Arctic is available now!", 1, maps::kJurassic, 400, "hi4"},
    {scenes::kDesert, "desert", keys::kDesert, Unlock::Record, "", keys::kDesertFirst,
     "Desert is available now!", 2, maps::kAquarium, 600, "hi5"},
    {scenes::kVillage, "village", keys::kVillage, Unlock::Record, "", keys::kVillageFirst,
     "Village is available now!", 3, maps::kDesert, 1000, "hi6"},
    {scenes::kSpace, "space", keys::kSpace, Unlock::EveryMenuStart, "", keys::kSpaceFirst,
     "Space is available now!", 4, -1, 0, "hi7"},
    {scenes::kIslands, "islands", keys::kIclands, Unlock::EveryMenuStart, "", keys::kIclandsFirst,
     "Paradise Islands are available now!", 5, -1, 0, "hi8"},
};

// The maps open from the start, announced one per menu start in this order.
struct FirstRankNotice {
    std::string_view flag;
    std::string_view text;
};
inline constexpr FirstRankNotice kFirstRankNotices[] = {
    {keys::kJurrassicFirst, "Jurassic peroid is available now!"},
    {keys::kSpaceFirst1, "Space is available now!"},
    {keys::kAquaFirst, "Aquarium is available now!"},
};

// The menu's scene buttons (`Menu.openScene`): an argument listed here opens its map, behind the
// map's unlock key, and writes the map's open flag and the button's own; any other argument opens
// the scene of that index with no gate.
struct SceneButton {
    int argument;
    int map;
    std::string_view flag;
};
inline constexpr SceneButton kSceneButtons[] = {
    {4, maps::kJurassic, ""},
    {5, maps::kAquarium, ""},
    {6, maps::kRoof, ""},
    {7, maps::kArctic, ""},
    {8, maps::kDesert, ""},
    {9, maps::kVillage, ""},
    {10, maps::kSpace, keys::kSpaceFirst1},  // button 10 opens scene 11
    {11, maps::kIslands, ""},                // button 11 opens scene 12
};

// The map-specific rules of the behaviours.
namespace rules {
// The Jurassic map offers its additional obstacles from the start.
constexpr bool additionalAlwaysOpen(int scene) { return scene == scenes::kJurassic; }
// Late obstacles join the track from the aquarium's index on.
constexpr bool hasLateObstacles(int scene) { return scene >= scenes::kAquarium; }
constexpr bool isRoof(int scene) { return scene == scenes::kRoof; }
constexpr bool isIslands(int scene) { return scene == scenes::kIslands; }
// The base map spaces its scenery scrollers more closely.
constexpr bool hasCloseScrollers(int scene) { return scene == scenes::kBase; }
}  // namespace rules

}  // namespace laneshift
