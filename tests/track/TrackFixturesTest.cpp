// The track's contacts as they happen in play: small scene files whose spawner places copies of
// templates carrying real bodies, played frame by frame with real physics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

class TrackFixtures : public ::testing::Test {
protected:
    Engine engine;

    Scene& play(int index, int frames) {
        const std::string fixtures = LANESHIFT_SOURCE_DIR "/tests/track/fixtures";
        engine.useCatalogue(Catalogue::read(fixtures + "/catalogue.json"),
                            LANESHIFT_SOURCE_DIR "/assets");
        engine.scenes().start(index);
        for (int i = 0; i < frames; ++i) engine.frame(1.0 / 60);
        return engine.scene();
    }
    std::vector<Object*> copies(const char* name) {
        return test::copiesNamed(engine.scene(), name);
    }
    // The copies called `name` whose z lies in [from, to].
    std::size_t copiesBetween(const char* name, float from, float to) {
        std::size_t n = 0;
        for (const Object* o : copies(name)) n += o->position().z >= from && o->position().z <= to;
        return n;
    }
};

TEST_F(TrackFixtures, PlatformPiecesClearTheObstaclesAndPickupsPlacedInsideThem) {
    // The first physics step comes in the second frame.
    auto& scene = play(1, 2);
    // The obstacle placed at creation inside the first piece; the fill lies short of it.
    EXPECT_EQ(copiesBetween("Rock", 99, 101), 0u);
    EXPECT_EQ(copiesBetween("Rock", 19, 85), 9u);
    ASSERT_NE(scene.find("latform1/Ramp"), nullptr) << "the piece's own obstacle is spared";
    ASSERT_NE(scene.find("Barrier"), nullptr);

    for (int i = 0; i < 418; ++i) engine.frame(1.0 / 60);
    // Obstacles at 0, 0.7, ..., 7 s; those at 0 and 0.7 s met the first piece (cleared by it),
    // those at 4.2, 4.9 and 5.6 s the second (which only their movers react to).
    EXPECT_EQ(copiesBetween("Rock", 0, 101), 11u - 5u);
    const auto stars = copies("Star");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_FALSE(stars[0]->activeSelf()) << "the multiplier placed inside the second piece";
    EXPECT_FALSE(stars[0]->destroyed());
    EXPECT_EQ(engine.log().lines(), std::vector<std::string>{"star in platform"});
    EXPECT_NE(scene.find("latform1"), nullptr);
    EXPECT_NE(scene.find("latform2"), nullptr);
    EXPECT_NE(scene.find("latform1/Ramp"), nullptr);
    EXPECT_EQ(scene.find("Barrier"), nullptr) << "an obstacle without a mover, met on the way";
    EXPECT_TRUE(engine.log().warnings().empty());
}

TEST_F(TrackFixtures, CoinsClearWhatIsPlacedInsideThemExceptOnTheRoofAndIslandsMaps) {
    struct Case {
        int index;
        std::size_t stars, late;  // multipliers and late obstacles left after 31 s
    };
    for (const Case c : {Case{5, 0, 1}, Case{6, 5, 2}, Case{12, 5, 2}}) {
        auto& scene = play(c.index, 31 * 60);
        const std::string label = "scene " + std::to_string(c.index);
        EXPECT_EQ(copies("Star").size(), c.stars) << label;
        EXPECT_EQ(copies("Late").size(), c.late) << label;
        // Coins every 2 s from 0 to 30 s; the one at 2 s met the platform piece.
        EXPECT_EQ(copies("Coin").size(), 16u - 1u) << label;
        EXPECT_NE(scene.find("latform3"), nullptr) << label;
        EXPECT_NE(scene.find("Player"), nullptr) << label << ": every coin passed the cube";
    }
}

TEST_F(TrackFixtures, ABillboardStopsWhatRunsIntoItButTheGround) {
    auto& scene = play(7, 12 * 60 + 30);
    // Only the fill copies placed short of it ever got past it.
    EXPECT_EQ(copiesBetween("Rock", -1000, 39), 3u);
    EXPECT_GT(copiesBetween("Rock", 41, 100), 0u);
    EXPECT_EQ(copiesBetween("Star", -1000, 39), 0u) << "the multiplier placed at 6 s";
    EXPECT_EQ(copies("Star").size(), 1u) << "the one placed at 12 s is still coming";
    const Object* strip = scene.find("Ground strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_LT(strip->position().z, 39) << "the ground passed under its edge";
    EXPECT_NE(scene.find("Billboard"), nullptr);
}

}  // namespace
}  // namespace laneshift
