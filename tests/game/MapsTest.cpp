// The map table against the scene catalogue it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "game/Maps.hpp"
#include "game/StoreKeys.hpp"
#include "platform/SceneLoader.hpp"

namespace laneshift {
namespace {

// Cross-checks the map table, the scene buttons and the named scene numbers against the catalogue
// on disk, then checks each map row against itself. The catalogue is read once, on the first call,
// and shared by later lookups.
const Catalogue& catalogue() {
    static const Catalogue read =
        Catalogue::read(std::filesystem::path(LANESHIFT_SOURCE_DIR) / "scenes" / "catalogue.json");
    return read;
}

// A number passes only if the catalogue lists it and the listed file exists in the catalogue's
// folder.
bool catalogued(int scene) {
    const auto file = catalogue().files.find(scene);
    return file != catalogue().files.end() &&
           std::filesystem::exists(catalogue().folder / file->second);
}

TEST(MapsTest, EveryMapAndNamedSceneHasAFileInTheCatalogue) {
    for (const MapRow& map : kMaps) EXPECT_TRUE(catalogued(map.scene)) << map.name;
    // A button holds an index into kMaps, not a scene number, so the scene is looked up through
    // the row.
    for (const SceneButton& button : kSceneButtons)
        EXPECT_TRUE(catalogued(kMaps[button.map].scene)) << "button " << button.argument;
    for (int scene : {scenes::kMenu, scenes::kShop, scenes::kSettings, scenes::kTutorial,
                      scenes::kSwipeLanes, scenes::kArrowLanes, scenes::kRollingBall})
        EXPECT_TRUE(catalogued(scene)) << scene;
}

TEST(MapsTest, RowsAreConsistentWithTheirUnlock) {
    std::set<int> panels;
    for (int index = 0; index < maps::kCount; ++index) {
        const MapRow& map = kMaps[index];
        SCOPED_TRACE(map.name);
        // The record key is built from the row's index, so moving a row without changing its key
        // fails here.
        EXPECT_EQ(map.recordKey, keys::hiKey(index));
        const bool gated = map.unlock != Unlock::Open;
        EXPECT_EQ(!map.unlockKey.empty(), gated);
        EXPECT_EQ(!map.noticeFlag.empty(), gated);
        EXPECT_EQ(map.lockedPanel >= 0, gated);
        if (gated) {
            // insert() reports false for a number already in the set, which catches two locked
            // maps naming the same panel.
            EXPECT_TRUE(panels.insert(map.lockedPanel).second) << "panel shared";
        }
        const bool byRecord = map.unlock == Unlock::Record;
        // Rows unlocked by a record need a valid map index and a positive threshold; other rows
        // must have neither.
        EXPECT_EQ(map.recordMap >= 0 && map.recordMap < maps::kCount, byRecord);
        EXPECT_EQ(map.threshold > 0, byRecord);
    }
}

}  // namespace
}  // namespace laneshift
