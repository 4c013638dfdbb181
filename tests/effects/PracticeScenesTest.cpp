// The practice scenes on the real scene files: each controller moves its object, the frame rate
// is capped at 45, and the menu button leads back to the menu.
#include <gtest/gtest.h>

#include "effects/Player.hpp"
#include "effects/PlayerBehaviour.hpp"
#include "game/Maps.hpp"
#include "platform/Text.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Launches the practice scenes, feeds pointer, key and axis input straight into the engine, steps
// frames and reads the player's position back. The three controller tests end in backToTheMenu(),
// which checks the frame rate target on both sides of the scene change. The last test goes the
// other way, from the settings screen into each practice scene.
class PracticeScenes : public test::SceneTest {
protected:
    Object& player() { return find("Player"); }
    void backToTheMenu() {
        EXPECT_EQ(e().time().targetFrameRate(), 45);
        press("PracticeUI/MenuButton");
        frames(3);
        EXPECT_EQ(e().scenes().index(), scenes::kMenu);
        EXPECT_EQ(e().time().targetFrameRate(), 45) << "the cap outlives its scene";
    }
};

TEST_F(PracticeScenes, SwipeLanesMovesTheCubeByReleasesAndCounts) {
    launch({}, scenes::kSwipeLanes);
    e().input().pointerDown({540, 900});
    e().input().pointerUp({540, 1300});
    frames(2);
    EXPECT_FLOAT_EQ(player().position().x, -1) << "a straight upward swipe is a left swipe";
    // This drag goes 20 to the right and 200 down, yet the cube moves one lane right, from -1 to
    // 0. The sign of the horizontal difference picks the side, and a difference of 0, as above,
    // counts as left.
    e().input().pointerDown({540, 900});
    e().input().pointerUp({560, 700});
    frames(2);
    EXPECT_FLOAT_EQ(player().position().x, 0);
    frames(60);
    EXPECT_GT(PlayerBehaviour::cnt, 5);
    EXPECT_EQ(find("Hud/Score").get<Text>()->text, std::to_string(PlayerBehaviour::cnt));
    EXPECT_EQ(find("PracticeUI/Fps").get<Text>()->text, "FPS: 60");
    backToTheMenu();
}

TEST_F(PracticeScenes, ArrowLanesMovesTheCubeByArrowKeys) {
    launch({}, scenes::kArrowLanes);
    // Only a release is sent, with no press before it, so the move has to come from the key going
    // up.
    e().input().releaseKey(Key::Right);
    frames(1);
    EXPECT_FLOAT_EQ(player().position().x, 1);
    EXPECT_EQ(player().get<Player>()->dx, 1);
    backToTheMenu();
}

TEST_F(PracticeScenes, RollingBallIsPushedByTheAxesAndStaysInsideItsWalls) {
    launch({}, scenes::kRollingBall);
    frames(30);
    const Vec3 start = player().position();
    e().input().setAxis("Horizontal", 1);
    e().input().setAxis("Vertical", 1);
    frames(60);
    EXPECT_GT(player().position().x, start.x + 0.5f);
    EXPECT_GT(player().position().z, start.z + 0.5f);
    // The axes are still at 1 here, so the ball is pushed into the corner for all 600 frames.
    frames(600);
    EXPECT_LT(player().position().x, 4.0f) << "the east wall holds it";
    EXPECT_LT(player().position().z, 7.0f) << "the north wall holds it";
    EXPECT_GT(player().position().y, 0.2f) << "on the floor";
    backToTheMenu();
}

TEST_F(PracticeScenes, TheSettingsScreenOpensEachOfThem) {
    struct Case {
        const char* button;
        int scene;
    };
    for (const Case c : {Case{"UI/Practice/SwipeLanes", scenes::kSwipeLanes},
                         Case{"UI/Practice/ArrowLanes", scenes::kArrowLanes},
                         Case{"UI/Practice/RollingBall", scenes::kRollingBall}}) {
        // A new launch per case, because the previous one ended inside a practice scene.
        launch({}, scenes::kSettings);
        press(c.button);
        frames(3);
        EXPECT_EQ(e().scenes().index(), c.scene) << c.button;
    }
}

}  // namespace
}  // namespace laneshift
