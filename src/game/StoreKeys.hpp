// The only keys the game stores; every value is a 32-bit int, and 0 when absent.
#pragma once

#include <string>
#include <string_view>

namespace laneshift::keys {

// Saved files use these exact texts, misspellings included: renaming one loses players' progress.
inline constexpr std::string_view kMoney = "money";
inline constexpr std::string_view kMuted = "muted";
inline constexpr std::string_view kStudied = "studied";
inline constexpr std::string_view kRated = "rated";
inline constexpr std::string_view kCurrentStudy = "currentStudy";
inline constexpr std::string_view kCurrent = "current";

// Maps unlocked.
inline constexpr std::string_view kRoof = "roof";
inline constexpr std::string_view kArctic = "arctic";
inline constexpr std::string_view kDesert = "desert";
inline constexpr std::string_view kVillage = "village";
inline constexpr std::string_view kSpace = "space";
inline constexpr std::string_view kIclands = "iclands";

// Each map's first-visit notice already shown.
inline constexpr std::string_view kJurrassicFirst = "jurrassicFirst";
inline constexpr std::string_view kAquaFirst = "aquaFirst";
inline constexpr std::string_view kSpaceFirst1 = "spaceFirst1";
inline constexpr std::string_view kRoofFirst = "roofFirst";
inline constexpr std::string_view kArcticFirst = "arcticFirst";
inline constexpr std::string_view kDesertFirst = "desertFirst";
inline constexpr std::string_view kVillageFirst = "villageFirst";
inline constexpr std::string_view kSpaceFirst = "spaceFirst";
inline constexpr std::string_view kIclandsFirst = "iclandsFirst";

// The record on one map, "hi0".."hi8".
inline std::string hiKey(int mapIndex) { return "hi" + std::to_string(mapIndex); }
// Whether one skin is owned, "cube1".."cube5".
inline std::string cubeKey(int skin) { return "cube" + std::to_string(skin); }

}  // namespace laneshift::keys
