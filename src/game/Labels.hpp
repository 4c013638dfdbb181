// The labels the behaviours tell objects apart by; the scene files use the same texts.
#pragma once

#include <string_view>

namespace laneshift::labels {

// Tags.
inline constexpr std::string_view kEnemyTag = "Enemy";  // an obstacle: contact ends the run
inline constexpr std::string_view kCoinTag = "coin";
inline constexpr std::string_view kMultiplierTag = "x2";

// The cube.
inline constexpr std::string_view kCubeName = "Player";
inline constexpr std::string_view kCubeLayer = "Player";

// Name fragments, matched case-sensitively anywhere in a name; each behaviour keeps its own
// length of the platform's.
inline constexpr std::string_view kPlatform = "latform";
inline constexpr std::string_view kPlatformShort = "latfor";   // the multiplier's test
inline constexpr std::string_view kPlatformShortest = "latf";  // the flying obstacle's test
inline constexpr std::string_view kSea = "sea";
inline constexpr std::string_view kPlayer = "player";  // sought in the lower-cased name
inline constexpr std::string_view kGround = "ground";

// The cube's animator parameters.
inline constexpr std::string_view kDie = "die";
inline constexpr std::string_view kLeft = "left";
inline constexpr std::string_view kRight = "right";
inline constexpr std::string_view kDown = "down";

}  // namespace laneshift::labels
