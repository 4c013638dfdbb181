// The tutorial on its real scene: each step's swipe, the restart on an obstacle, the stored step
// across visits, the skip button and the way back to the menu after the last step.
#include <gtest/gtest.h>

#include <string>

#include "game/Maps.hpp"
#include "menus/HowToPlay.hpp"
#include "platform/Animator.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// The index in this array equals the stored step, so hint 2 goes with step 2 and "Hints/Done" with
// step 4, after the four lessons. The tests compare hintShown() with step numbers directly, so a
// new order here would break them.
constexpr int kTutorial = scenes::kTutorial;
const char* const kHints[] = {"Hints/Right", "Hints/Left", "Hints/Jump", "Hints/Slide",
                              "Hints/Done"};

class TutorialTest : public test::SceneTest {
protected:
    // A launch straight into the tutorial at the stored `step`, the cube landed.
    void open(int step) {
        launch({{"currentStudy", step}}, kTutorial);
        frames(20);
    }
    Object& cube() { return find("Player"); }
    HowToPlay& player() { return *cube().get<HowToPlay>(); }
    bool anim(const char* name) { return cube().get<Animator>()->getBool(name); }
    int step() { return pref("currentStudy"); }

    // One released press, down in one frame and up in the next, away from every button.
    void swipeBy(float x, float y) {
        // The frame between press and release matters: a release that arrives in the frame of its
        // press is held until the next one, and the checks after swipeBy would then run too early.
        // Positive y is an upward swipe, since 20 jumps and -51 slides.
        e().input().pointerDown({500, 900});
        frames(1);
        e().input().pointerUp({500 + x, 900 + y});
        frames(1);
    }
    // The hint shown, or -1 when none or more than one is.
    int hintShown() {
        // Counting the hints as well as noting the last one makes two hints shown together give
        // -1, so a step change that forgets to hide the old hint fails the test.
        int shownAt = -1, count = 0;
        for (int i = 0; i < 5; ++i)
            if (shown(kHints[i])) shownAt = i, ++count;
        return count == 1 ? shownAt : -1;
    }
};

TEST_F(TutorialTest, EachStepAdvancesOnlyOnItsOwnSwipeWithTheTutorialsThresholds) {
    // `step` and `lane` are set before the swipe, `x` and `y` are its length in pixels. Lanes run
    // from -1 on the left to 1 on the right.
    struct Case {
        const char* what;
        int step, lane;
        float x, y;
        int stepAfter, laneAfter;
        bool jumped, down;
    };
    // The pairs of rows pin each threshold from both sides: 10 px sideways does nothing and 11
    // changes lane, 50 px down does nothing and 51 slides, a slant of 69 px still jumps and 70
    // changes lane. Other rows make a valid move at the wrong step, which moves the cube but
    // leaves the step as it was.
    const Case cases[] = {
        {"right from the middle", 0, 0, 11, 0, 1, 1, false, false},
        {"left at step 0 moves but teaches nothing", 0, 0, -11, 0, 0, -1, false, false},
        {"right in the right lane does nothing", 0, 1, 11, 0, 0, 1, false, false},
        {"10 px sideways is not a swipe", 0, 0, 10, 0, 0, 0, false, false},
        {"a jump at step 0", 0, 0, 0, 20, 0, 0, true, false},
        {"left from the right lane", 1, 1, -11, 0, 2, 0, false, false},
        {"right at step 1", 1, 0, 11, 0, 1, 1, false, false},
        {"a jump at step 1", 1, 1, 0, 20, 1, 1, true, false},
        {"20 px up jumps here", 2, 0, 0, 20, 3, 0, true, false},
        {"10 px up is not a jump", 2, 0, 0, 10, 2, 0, false, false},
        {"up slanted by 70 px changes lane", 2, 0, 70, 20, 2, 1, false, false},
        {"up slanted by 69 px jumps", 2, 0, 69, 20, 3, 0, true, false},
        {"left at step 2", 2, 0, -11, 0, 2, -1, false, false},
        {"down slides", 3, 0, 0, -51, 4, 0, false, true},
        {"45 px down is a lane-change test here", 3, 0, 0, -45, 3, 0, false, false},
        {"50 px down is not a slide", 3, 0, 0, -50, 3, 0, false, false},
        {"down slanted by 70 px changes lane", 3, 0, -70, -60, 3, -1, false, false},
        {"a jump at step 3", 3, 0, 0, 20, 3, 0, true, false},
        {"a slide after the last step", 4, 0, 0, -51, 4, 0, false, true},
    };
    // Each case launches again, so the lane, jump or slide of one row can't leak into the next.
    for (const Case& c : cases) {
        open(c.step);
        // The lane is written straight into the controller, and the frame after it runs before the
        // press, so the swipe starts with the cube already given its lane.
        player().dx = c.lane;
        frames(1);
        swipeBy(c.x, c.y);
        const std::string what = c.what;
        EXPECT_EQ(step(), c.stepAfter) << what;
        EXPECT_EQ(player().dx, c.laneAfter) << what;
        // Lanes are 0.6 apart around -0.177: lane -1 is at -0.777, lane 0 at -0.177 and lane 1 at
        // 0.423.
        EXPECT_FLOAT_EQ(cube().position().x, 0.6f * static_cast<float>(c.laneAfter) - 0.177f)
            << what << ": the lane is reached in the frame of the swipe";
        // `jump` is true while a jump is available and false once it is used, hence the negation.
        EXPECT_EQ(player().jump, !c.jumped) << what;
        EXPECT_EQ(anim("down"), c.down) << what;
        // The stored step is checked in the frame of the release, the hint one frame later.
        frames(1);
        EXPECT_EQ(hintShown(), c.stepAfter) << what;
    }
}

TEST_F(TutorialTest, ASlideSwipeAdvancesInTheAirButNotDuringASlide) {
    open(3);
    // Setting the parameter by hand stands for a slide in progress. The swipe of 100 px is well
    // past the 50 px limit, so its length can't be why it is ignored.
    cube().get<Animator>()->setBool("down", true);
    swipeBy(0, -100);
    EXPECT_EQ(step(), 3) << "a slide swipe while still sliding changes nothing";

    open(3);
    // A jump at step 3 teaches nothing, so the step is still 3 when the second swipe comes. Ten
    // frames later the cube is above 0.5, which the assertion confirms before the slide is tried.
    swipeBy(0, 100);
    frames(10);
    ASSERT_GT(cube().position().y, 0.5f);
    swipeBy(0, -100);
    EXPECT_EQ(step(), 4) << "too high for the pose, the step still advances";
    EXPECT_FALSE(anim("down"));
}

TEST_F(TutorialTest, AnObstacleBeforeTheLastStepStartsTheTutorialOver) {
    open(2);
    ASSERT_EQ(hintShown(), 2);
    // The loop stops as soon as the contact resets the step. The bound of 400 frames turns a
    // hurdle that is never reached into a failed assertion instead of an endless loop.
    for (int i = 0; i < 400 && step() == 2; ++i) frames(1);
    ASSERT_EQ(e().scenes().history().size(), 2u)
        << "the hurdle reloaded the tutorial at the end of the frame of the contact";
    EXPECT_EQ(e().scenes().index(), kTutorial);
    EXPECT_EQ(step(), 0);
    frames(1);
    EXPECT_EQ(hintShown(), 0);
    EXPECT_FALSE(shown("UI/LoadingPanel"));
}

TEST_F(TutorialTest, AfterTheLastStepAnObstacleOnlyLandsTheCube) {
    open(4);
    // The copy stands in the middle lane, at the x of lane 0, so the cube meets it without a
    // swipe.
    find("Hints/Jump/Hurdle").copy({-0.177f, 0.2f, 3}, Quat{1, 0, 0, 0});
    // Taking the jump away first makes the contact visible, because `jump` can then become true
    // only if something gives it back.
    player().jump = false;
    for (int i = 0; i < 40 && !player().jump; ++i) frames(1);
    EXPECT_TRUE(player().jump) << "the contact gave the jump back";
    frames(1);
    // One entry in the history is the launch itself; a restart would have added a second.
    EXPECT_EQ(e().scenes().history().size(), 1u);
    EXPECT_EQ(step(), 4);
}

TEST_F(TutorialTest, SkippingKeepsTheStepForTheNextVisit) {
    launch({{"currentStudy", 2}}, kTutorial);
    const Vec2 skip{920, 1855};
    e().input().pointerDown(skip);
    frames(1);
    e().input().pointerUp(skip);
    frames(1);
    EXPECT_EQ(pref("studied"), 1);
    EXPECT_EQ(e().scenes().index(), scenes::kMenu) << "loaded at the end of the frame of the press";
    // The second visit reads the step again, so skipping must neither reset it nor count as
    // finishing.
    visit(kTutorial);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(hintShown(), 2);
}

TEST_F(TutorialTest, TheLastStepGoesBackToTheMenuTwoSecondsLaterOnEveryVisit) {
    open(3);
    swipeBy(0, -100);
    frames(1);
    ASSERT_EQ(hintShown(), 4);
    // Together with the frame that showed the hint, 118 more make 119, one short of the 120 frames
    // that are 2 s at 60 fps. The next frame completes them.
    frames(118);
    EXPECT_EQ(e().scenes().index(), kTutorial);
    frames(1);
    EXPECT_EQ(e().scenes().index(), scenes::kMenu)
        << "2 s after the hint, at the end of that frame";

    visit(kTutorial);
    EXPECT_EQ(hintShown(), 4) << "the step is kept: Well done! again";
    frames(120);
    EXPECT_EQ(e().scenes().index(), scenes::kMenu);
    EXPECT_EQ(step(), 4);
}

}  // namespace
}  // namespace laneshift
