// The run on a small scene with real physics: swipes, the score tick, crashes, falls, pickups,
// the continue countdown and the panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/StoreKeys.hpp"
#include "platform/Animator.hpp"
#include "platform/BoxCollider.hpp"
#include "platform/Engine.hpp"
#include "platform/Image.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Object.hpp"
#include "platform/RigidBody.hpp"
#include "platform/Text.hpp"
#include "run/CameraMove.hpp"
#include "run/MovePlayer.hpp"
#include "run/Triggers.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Drives the scenes at 60 frames a second. The score, the multiplier and the counter are static
// members of Triggers and MovePlayer, so they outlive a scene; a case that needs a clean start
// calls SetUpScene again.
class Run : public test::SceneTest {
protected:
    void SetUp() override { SetUpScene(1); }
    // A fresh process in the scene at `index`, one frame in; `carried` is a continued run's score.
    void SetUpScene(int index, int carried = 0) {
        freshEngine();
        // Set before the scene starts, because the start-up takes the counter from it. The default
        // 0 also clears what an earlier test left.
        Triggers::score = carried;
        startScene(index, test::kRunCatalogue);
    }

    Object& cube() { return find("Player"); }
    Triggers& triggers() { return *cube().get<Triggers>(); }
    MovePlayer& player() { return *cube().get<MovePlayer>(); }
    bool anim(const char* name) { return cube().get<Animator>()->getBool(name); }

    // One released press: down in one frame, up in the next.
    void swipe(Vec2 from, Vec2 to) {
        // A swipe is the difference between the two points and is judged on release, so the second
        // frame is the one that acts on it.
        e().input().pointerDown(from);
        frames(1);
        e().input().pointerUp(to);
        frames(1);
    }
    void swipeBy(float x, float y) { swipe({500, 900}, {500 + x, 900 + y}); }

    // Places a copy of a template in front of the cube, moving toward it every frame.
    Object& place(const std::string& templatePath, Vec3 at) {
        return find(templatePath).copy(at, Quat{1, 0, 0, 0});
    }
    // Moves the object by hand, one small step a frame, so the physics sees it at each position on
    // the way. It stops early if the object is destroyed by the contact.
    void carry(Object& object, float step, int count) {
        for (int i = 0; i < count && !object.destroyed(); ++i) {
            object.setPosition(object.position() + Vec3{0, 0, -step});
            frames(1);
        }
    }
};

TEST(RunOrder, TheControllerMustBeListedBeforeTheLifecycle) {
    const std::string player =
        R"({"type": "MovePlayer", "score": null, "hi": null, "runParticle": null, "bg": null,
            "fallParticle": null})";
    const std::string triggers =
        R"({"type": "Triggers", "pausePanel": null, "restartPanel": null, "bg": null,
            "loadingPanel": null, "resumePanel": null, "money": [], "newRecord": null,
            "x2Img": null, "x2Text": null, "lightGetOtemEffect": null, "redGetItemEffect": null,
            "loading": null})";
    struct Case {
        std::string components;
        bool ok;
    };
    // Only the relative order of the two matters: Triggers may stand alone, and a component
    // between them changes nothing.
    const Case cases[] = {
        {"[" + player + ", " + triggers + "]", true},
        {"[" + triggers + "]", true},
        {"[" + triggers + ", " + player + "]", false},
        {"[" + triggers + R"(, {"type": "Animator"}, )" + player + "]", false},
    };
    for (const Case& c : cases) {
        Engine engine;
        const std::string text = R"({"objects": [{"name": "Track", "children": [
            {"name": "Player", "components": )" +
                                 c.components + "}]}]}";
        std::string error;
        try {
            test::loadText(engine, text, 0, "cube.json");
        } catch (const SceneError& e) {
            error = e.what();
        }
        EXPECT_EQ(error.empty(), c.ok) << c.components;
        if (!c.ok) {
            // The path ends in components/0, the place of Triggers in both failing texts, so the
            // error points at the component that comes too early.
            EXPECT_NE(error.find("cube.json /objects/0/children/0/components/0: expected "
                                 "MovePlayer listed before Triggers on one object, not after"),
                      std::string::npos)
                << error;
        }
    }
}

TEST_F(Run, SwipesAreJudgedInOrderWithStrictThresholds) {
    struct Case {
        const char* what;
        float x, y;
        bool jumpAvailable;
        int dx;
        bool jumped;
        bool down;
    };
    // The limits themselves do not count: 10 px sideways, 30 up and 40 down do nothing, while one
    // more pixel acts. A swipe can pass two limits at once: (40, 31) in the air and (100, 31) on
    // the ground both turn into a lane change and not a jump.
    const Case cases[] = {
        {"right", 11, 0, true, 1, false, false},
        {"left", -11, 0, true, -1, false, false},
        {"10 px sideways is not a swipe", 10, 0, true, 0, false, false},
        {"up", 0, 31, true, 0, true, false},
        {"30 px up is not a jump", 0, 30, true, 0, false, false},
        {"up while in the air, drifting right", 40, 31, false, 1, false, false},
        {"up slanted by 100 px changes lane", 100, 31, true, 1, false, false},
        {"down slides", 0, -41, true, 0, false, true},
        {"40 px down is not a slide", 0, -40, true, 0, false, false},
    };
    for (const Case& c : cases) {
        SetUpScene(1);
        frames(5);  // landed
        // The flag means that a jump is available, so clearing it stands for a cube already in the
        // air.
        player().jump = c.jumpAvailable;
        swipeBy(c.x, c.y);
        EXPECT_EQ(player().dx, c.dx) << c.what;
        // A jump uses the flag up; a swipe judged as something else leaves it as it was.
        EXPECT_EQ(player().jump, c.jumpAvailable && !c.jumped) << c.what;
        EXPECT_EQ(anim("down"), c.down) << c.what;
        const auto& log = e().log().lines();
        // The first log line is start minus end, so a swipe of 31 px up logs -31. Subtracting from
        // 0.0f instead of negating keeps a zero from becoming -0, which could print differently.
        EXPECT_EQ(log.front(), formatNumber(0.0f - c.y)) << c.what;
        EXPECT_EQ(std::count(log.begin(), log.end(), "upppppp"), c.jumped ? 1 : 0) << c.what;
    }
}

TEST_F(Run, LanesAreBoundedAndTheCubeStepsTowardItsLane) {
    swipeBy(20, 0);
    EXPECT_TRUE(anim("right"));
    swipeBy(20, 0);
    EXPECT_EQ(player().dx, 1) << "no lane beyond the right one";
    // 12 frames at 60 a second are the 0.2 s after which the flag falls.
    frames(12);
    EXPECT_FALSE(anim("right")) << "cleanAnim 0.2 s later";
    // The cube starts at x -0.177 and the lane lies 0.6 to the right: -0.177 + 0.6 = 0.423. At 0.1
    // a frame that takes 6 frames, so it has long arrived.
    EXPECT_NEAR(cube().position().x, 0.423f, 1e-5f);
    // With this flag set the right bound lies farther out, so two more swipes take the lane from 1
    // to 3.
    player().iceland = true;
    swipeBy(20, 0);
    swipeBy(20, 0);
    EXPECT_EQ(player().dx, 3);
    const float before = cube().position().x;
    frames(1);
    EXPECT_NEAR(cube().position().x - before, 0.1f, 1e-5f) << "at most 0.1 a frame";
}

TEST_F(Run, AJumpLiftsTheCubeAndTheCameraDoesNotRiseWithIt) {
    // One second to come to rest, so that cameraY is the camera's resting height.
    frames(60);
    const float cameraY = find("Camera").position().y;
    swipeBy(0, 200);
    float apex = 0;
    // 120 frames are two seconds, long enough to cover both the flight and the landing checked
    // below.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        apex = std::max(apex, cube().position().y);
        EXPECT_LE(find("Camera").position().y, cameraY + 1e-4f);
    }
    // 0.3 is the height at which the cube rests on the track, so this compares the rise alone.
    EXPECT_NEAR(apex - 0.3f, 2.43f, 0.1f);
    EXPECT_TRUE(player().jump) << "landing gives the jump back";
}

TEST_F(Run, ASlideLastsItsTimeAndALaneChangeDuringItHasNoAnimation) {
    swipeBy(0, -100);
    ASSERT_TRUE(anim("down"));
    swipeBy(50, 0);
    EXPECT_EQ(player().dx, 1);
    EXPECT_FALSE(anim("right"));
    // The slide lasts 1.6 s, or 96 frames. The lane swipe took 2, so 92 more make 94 and the flag
    // still stands; the next 4 make 98 and pass the end.
    frames(92);
    EXPECT_TRUE(anim("down"));
    frames(4);
    EXPECT_FALSE(anim("down")) << "cleanAnimDown 1.6 s after the slide";
}

TEST_F(Run, OnTheIslandsMapASlideSwipeNeverSlides) {
    // The same 100 px downward swipe starts a slide in scene 1, in the test above.
    SetUpScene(12);
    swipeBy(0, -100);
    EXPECT_FALSE(anim("down"));
}

TEST_F(Run, TheScoreTicksByTheMultiplierOnlyWhileRunning) {
    // Each wait of 0.12 s ends on a frame boundary: a tick every 8 frames at 60 fps. The
    // start-up's own first tick is overwritten by the carried score.
    frames(63);
    // 0.12 s is 7.2 frames and is rounded up to 8. The fixture ran one frame already, so 63 more
    // make 64, which is 8 ticks.
    EXPECT_EQ(MovePlayer::cnt, 8);
    Triggers::x2 = 2;
    frames(64);
    EXPECT_EQ(MovePlayer::cnt, 8 + 2 * 8);
    triggers().pauseFunction();
    frames(120);
    EXPECT_EQ(MovePlayer::cnt, 24);
    triggers().resumeFunction();
    // The run is resumed at this point, so the overlay alone is what holds the counter still.
    find("UI/Bg").setActive(true);
    frames(120);
    EXPECT_EQ(MovePlayer::cnt, 24) << "no count under the overlay";
    EXPECT_EQ(find("UI/Score").get<Text>()->text, "Score: 24");
}

TEST_F(Run, ACrashStoresTheRecordAndOffersTheContinueUntilTheCountdownEnds) {
    // A low record, so that the score at the crash beats it and has to be written.
    e().prefs().setInt("hi0", 3);
    frames(60);
    Object& obstacle = place("Templates/Obstacle", {-0.177f, 0.3f, 3});
    while (!anim("die") && obstacle.position().z > -1) carry(obstacle, 0.25f, 1);
    EXPECT_EQ(e().prefs().getInt("hi0"), MovePlayer::cnt);
    EXPECT_TRUE(anim("die"));
    EXPECT_TRUE(shown("UI/ResumePanel"));
    EXPECT_TRUE(shown("UI/Bg"));
    // As a trigger the collider no longer holds the cube up, so gravity has to be off or it would
    // sink through the track.
    EXPECT_TRUE(cube().get<BoxCollider>()->isTrigger);
    EXPECT_FALSE(cube().get<RigidBody>()->useGravity);
    frames(2);
    // Obstacles come in toward lower z, so a positive speed leads away from the cube.
    EXPECT_GT(obstacle.get<RigidBody>()->velocity().z, 1) << "pushed back the way it came";
    const int counted = MovePlayer::cnt;
    int offer = 0;
    // The limit of 1000 ends the loop if the panel never closes; the frame count below then fails.
    while (shown("UI/ResumePanel") && offer < 1000) {
        frames(1);
        ++offer;
    }
    // 250 waits of 0.021 s, each ending on a frame boundary: 500 frames.
    EXPECT_NEAR(offer, 500, 2);
    EXPECT_EQ(MovePlayer::cnt, counted) << "the counter stands still during the offer";
    EXPECT_TRUE(shown("UI/RestartPanel"));
    EXPECT_EQ(e().time().scale(), 0);
    EXPECT_EQ(Triggers::addCnt, 3);
}

TEST_F(Run, ACrashInAContinuedRunEndsItASecondLaterWithoutAnOffer) {
    SetUpScene(1, 40);
    EXPECT_EQ(MovePlayer::cnt, 40) << "the carried score";
    Object& obstacle = place("Templates/Obstacle", {-0.177f, 0.3f, 2});
    // Twelve steps of 0.25 take the obstacle from z 2 to -1, through the cube.
    carry(obstacle, 0.25f, 12);
    EXPECT_FALSE(shown("UI/ResumePanel"));
    frames(61);
    EXPECT_TRUE(shown("UI/RestartPanel"));
    // Cleared when the run ends, so the next run does not start from the carried 40.
    EXPECT_EQ(Triggers::score, 0);
}

TEST_F(Run, AFallIsHandledOnce) {
    cube().setPosition({-0.177f, 0.3f, -3.2f});  // behind the track's end: the collider goes
    frames(1);
    EXPECT_FALSE(cube().get<BoxCollider>()->enabled);
    frames(120);
    // Fatal on failure, because the checks below mean nothing unless the cube has really dropped
    // this far.
    ASSERT_LT(cube().position().y, -6);
    EXPECT_TRUE(shown("UI/ResumePanel"));
    EXPECT_FALSE(triggers().firstSecondOfFall);
    // Declining ends the offer the way the finished countdown does: addCnt is 3 in both tests.
    triggers().skipResumePanel();
    frames(120);
    EXPECT_FALSE(shown("UI/ResumePanel")) << "not offered again while it keeps falling";
    EXPECT_EQ(Triggers::addCnt, 3);
}

TEST_F(Run, ACoinHoldsTheBalanceAtTheLargestValueInsteadOfWrapping) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t balance, multiplier, paid;
    };
    // A coin is worth 5 times the multiplier. With 4 that is 20, so kMax - 100 becomes kMax - 80
    // with no limit reached, and kMax - 5 lands on the largest value exactly. With 1 << 30 the
    // product alone is too large for 32 bits, so limiting just the final sum would not be enough.
    const Case cases[] = {{kMax - 5, 1, kMax},
                          {kMax - 2, 1, kMax},
                          {kMax - 100, 4, kMax - 80},
                          {kMax - 100, 1 << 30, kMax},
                          {kMax, 2, kMax}};
    for (const Case& c : cases) {
        e().prefs().setInt(keys::kMoney, c.balance);
        Triggers::x2 = c.multiplier;
        // Eight steps of 0.25 carry the coin from z 1 to -1, past the cube.
        carry(place("Templates/Coin", {-0.177f, 0.3f, 1}), 0.25f, 8);
        EXPECT_EQ(e().prefs().getInt(keys::kMoney), c.paid) << c.balance << " x" << c.multiplier;
    }
}

TEST_F(Run, CoinsPayAndMultipliersStackAndUnwindOnePerPickup) {
    Object& coin = place("Templates/Coin", {-0.177f, 0.3f, 1});
    carry(coin, 0.25f, 8);
    EXPECT_EQ(e().prefs().getInt(keys::kMoney), 5);
    // A collected coin vanishes by switching its renderer off; the object itself stays active.
    EXPECT_TRUE(coin.activeSelf());
    EXPECT_FALSE(coin.get<MeshRenderer>()->enabled);
    EXPECT_EQ(find("UI/Money").get<Text>()->text, "5");

    Object& first = place("Templates/Multiplier", {-0.177f, 0.3f, 0.5f});
    carry(first, 0.25f, 4);
    // The four frames of carrying count toward the wait, so the second multiplier is placed 4 s
    // after the first.
    frames(4 * 60 - 4);
    Object& second = place("Templates/Multiplier", {-0.177f, 0.3f, 0.5f});
    carry(second, 0.25f, 4);
    // Each pickup doubles the factor, so two running together give 2 * 2 = 4, not 3.
    EXPECT_EQ(Triggers::x2, 4);
    EXPECT_FALSE(first.child(0)->activeSelf());
    EXPECT_TRUE(shown("UI/X2Img"));
    // The first was placed about 604 frames ago and its doubling is over; the second, about 364
    // frames old, still counts. Ending one halves the factor rather than resetting it, so 4 falls
    // to 2, and to 1 after the next 240 frames.
    frames(6 * 60);
    EXPECT_EQ(Triggers::x2, 2);
    EXPECT_EQ(find("UI/X2Img/X2Text").get<Text>()->text, "x2");
    frames(4 * 60);
    EXPECT_EQ(Triggers::x2, 1);
    EXPECT_FALSE(shown("UI/X2Img"));
}

TEST_F(Run, LeavingStoresTheRecordButRestartingDoesNot) {
    frames(120);
    triggers().pauseFunction();
    triggers().restartFunction();
    frames(2);
    // Two seconds of score were on the counter, so a 0 here shows that restarting dropped them.
    EXPECT_EQ(e().prefs().getInt("hi0"), 0);
    EXPECT_EQ(e().scenes().history().back(), 1);
    frames(120);
    const int counted = MovePlayer::cnt;
    triggers().openScene(0);
    // The scene change is not immediate, so frames must pass before the new index and the stored
    // record are read.
    frames(2);
    EXPECT_EQ(e().prefs().getInt("hi0"), counted);
    EXPECT_EQ(e().scenes().index(), 0);
}

TEST_F(Run, TheNewRecordNoticeNeedsAStoredRecord) {
    frames(120);
    EXPECT_FALSE(shown("UI/NewRecord")) << "never on a map whose record is 0";
    // By now the counter is well past 2. Changing the record in the middle of the run shows that
    // it is read again as the run goes on, not just at the start.
    e().prefs().setInt("hi0", 2);
    frames(1);
    EXPECT_TRUE(shown("UI/NewRecord"));
    EXPECT_EQ(find("UI/Hi").get<Text>()->text, "HI: 2");
}

TEST_F(Run, TheCameraFollowsSidewaysAtMostATenthAFrame) {
    const float startX = find("Camera").position().x;
    swipeBy(20, 0);
    frames(1);
    // The swipe acts in its release frame, and one more frame follows: 2 * 0.1 = 0.2 of the 0.6 to
    // the next lane.
    EXPECT_NEAR(find("Camera").position().x - startX, 0.2f, 1e-4f) << "two frames since the swipe";
    frames(10);
    EXPECT_NEAR(find("Camera").position().x, cube().position().x, 1e-4f);
    // The camera follows the cube sideways, but its distance along the track stays fixed.
    EXPECT_EQ(find("Camera").position().z, -6);
}

}  // namespace
}  // namespace laneshift
