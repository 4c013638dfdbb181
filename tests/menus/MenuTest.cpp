// The main menu on its real scene: the gated openings, the tutorial question, the start steps,
// the rating prompt and the texts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/Maps.hpp"
#include "menus/Menu.hpp"
#include "menus/SliderMaps.hpp"
#include "platform/Text.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

using Keys = std::map<std::string, int>;

// Each case starts one frame into a fresh install's menu.
class MenuTest : public test::SceneTest {
protected:
    void SetUp() override { launch(); }
};

// What changed in the store between two readings.
Keys written(const Keys& before, const Keys& after) {
    Keys changed;
    // Only keys in the later reading are visited, so a removed key is not reported, and neither is
    // one rewritten with the same value.
    for (const auto& [key, value] : after) {
        auto old = before.find(key);
        if (old == before.end() || old->second != value) changed[key] = value;
    }
    return changed;
}

TEST_F(MenuTest, OpeningsPassTheirGatesAndWriteTheirFlagsOnlyThen) {
    enum Action { OpenScene, OpenGameLevel };
    // Scene 0 is a real destination in the table, so "nothing loaded" needs a value outside the
    // scene numbers.
    constexpr int kNone = -1;
    struct Case {
        Action action;
        int argument;  // the button's index, or the selected map
        Keys keys;     // stored before the press
        int loaded;
        Keys flags;
    };
    // Button numbers and map numbers are separate: button 10 and map 7 both lead to scene 11, but
    // only the button writes spaceFirst1. Among the stored values tried, only 1 opens a gate; -1,
    // 0 and 2 leave it shut.
    const Case cases[] = {
        {OpenScene, 4, {}, 4, {{"jurrassicFirst", 1}}},
        {OpenScene, 5, {}, 5, {{"aquaFirst", 1}}},
        {OpenScene, 6, {{"roof", 0}}, kNone, {}},
        {OpenScene, 6, {{"roof", 1}}, 6, {}},
        {OpenScene, 7, {{"arctic", 2}}, kNone, {}},
        {OpenScene, 7, {{"arctic", 1}}, 7, {}},
        {OpenScene, 8, {{"desert", 1}}, 8, {}},
        {OpenScene, 9, {{"village", -1}}, kNone, {}},
        {OpenScene, 9, {{"village", 1}}, 9, {}},
        {OpenScene, 10, {{"space", 0}}, kNone, {}},
        {OpenScene, 10, {{"space", 1}}, 11, {{"spaceFirst1", 1}}},
        {OpenScene, 11, {{"iclands", 0}}, kNone, {}},
        {OpenScene, 11, {{"iclands", 1}}, 12, {}},
        {OpenScene, 0, {}, 0, {}},
        {OpenScene, 2, {}, 2, {}},
        {OpenScene, 3, {}, 3, {}},
        {OpenScene, 13, {}, 13, {}},
        {OpenGameLevel, 0, {}, 1, {}},
        {OpenGameLevel, 1, {}, 4, {{"jurrassicFirst", 1}}},
        {OpenGameLevel, 2, {}, 5, {{"aquaFirst", 1}}},
        {OpenGameLevel, 3, {{"roof", 2}}, kNone, {}},
        {OpenGameLevel, 3, {{"roof", 1}}, 6, {}},
        {OpenGameLevel, 4, {{"arctic", 1}}, 7, {}},
        {OpenGameLevel, 5, {{"desert", 0}}, kNone, {}},
        {OpenGameLevel, 6, {{"village", 1}}, 9, {}},
        {OpenGameLevel, 7, {{"space", 1}}, 11, {}},
        {OpenGameLevel, 7, {{"space", 0}}, kNone, {}},
        {OpenGameLevel, 8, {{"iclands", 1}}, 12, {}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.action == OpenScene ? "openScene(" : "map ") +
                                 std::to_string(c.argument) + (c.action == OpenScene ? ")" : "");
        launch();
        for (const auto& [key, value] : c.keys) e().prefs().setInt(key, value);
        // Read after the launch and the case's keys, because the menu's own start writes to the
        // store too. What differs later comes from the opening alone.
        const Keys before = stored();
        if (c.action == OpenScene) {
            the<Menu>().openScene(c.argument);
        } else {
            // The selected map is a class-wide value, so it can be set directly, without going
            // through the carousel.
            SliderMaps::currId = c.argument;
            the<Menu>().openGameLevel();
        }
        EXPECT_EQ(written(before, stored()), c.flags) << what;
        // Checked before any frame runs: the panel has to appear within the call itself.
        EXPECT_EQ(shown("UI/LoadingPanel"), c.loaded != kNone) << what;
        frames(2);
        EXPECT_EQ(e().scenes().index(), c.loaded == kNone ? 0 : c.loaded) << what;
        // The history includes the first menu load. This is what tells button 0, which loads scene
        // 0 again and gives 2 entries, from a refused opening, which also leaves the index at 0
        // but gives 1.
        EXPECT_EQ(e().scenes().history().size(), c.loaded == kNone ? 1u : 2u) << what;
    }
}

TEST_F(MenuTest, TheTutorialQuestionIsAskedOnceAndMarkedAtOnce) {
    EXPECT_TRUE(shown("UI/StartQuestion"));
    EXPECT_EQ(pref("studied"), 1) << "written while the question is still on screen";
    // The question is left unanswered on purpose; the mark in the store is enough to keep it away
    // on the next start.
    visit(0);
    EXPECT_FALSE(shown("UI/StartQuestion")) << "never again, answered or not";
}

TEST_F(MenuTest, TheQuestionsAnswersCloseItOrOpenTheIntroduction) {
    press("UI/StartQuestion/Box/Yes");
    EXPECT_FALSE(shown("UI/StartQuestion"));
    EXPECT_TRUE(shown("UI/StudyPanel"));
    press("UI/StudyPanel/Box/Close");
    EXPECT_FALSE(shown("UI/StudyPanel"));

    launch();
    // The menu's start has already stored 1. Clearing it makes the last check prove that the No
    // button writes the mark itself.
    e().prefs().setInt("studied", 0);
    press("UI/StartQuestion/Box/No");
    EXPECT_FALSE(shown("UI/StartQuestion"));
    EXPECT_FALSE(shown("UI/StudyPanel"));
    EXPECT_EQ(pref("studied"), 1);
}

TEST_F(MenuTest, TheIntroductionAndTheTutorialButtonOpenTheTutorial) {
    press("UI/StartQuestion/Box/Yes");
    press("UI/StudyPanel/Box/Start");
    EXPECT_TRUE(shown("UI/LoadingPanel"));
    frames(2);
    EXPECT_EQ(e().scenes().index(), scenes::kTutorial);

    // With studied already stored, the question does not come up, and the menu's own tutorial
    // button is used.
    launch({{"studied", 1}});
    press("UI/Tutorial");
    frames(2);
    EXPECT_EQ(e().scenes().index(), scenes::kTutorial) << "for a player who skipped the question";
}

TEST_F(MenuTest, TheMenuRunsAtFullSpeedWhateverTheRunLeftBehind) {
    visit(1);
    e().time().setScale(0);  // a run left from its pause panel
    // The menu is loaded with game time stopped, so the scale of 1 below cannot be left over from
    // the run.
    visit(0);
    EXPECT_EQ(e().time().scale(), 1.0f);
}

TEST_F(MenuTest, TheRatingPromptComesAtTheThirdMenuStartOfEachLaunch) {
    struct Case {
        const char* what;
        Keys keys;
        bool answerLater;
        std::vector<bool> prompts;  // menu starts 1, 2, 3, ...
    };
    const Case cases[] = {
        {"not rated", {}, false, {false, false, true, false, false}},
        {"rated", {{"rated", 1}}, false, {false, false, false, false}},
        {"later at the third", {}, true, {false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        Keys keys = c.keys;
        // The second launch gets the store of the first and must show the same pattern. The count
        // of menu starts therefore begins again with each launch and is not carried over in the
        // store.
        for (int launchCount = 0; launchCount < 2; ++launchCount) {
            launch(keys);
            for (std::size_t start = 0; start < c.prompts.size(); ++start) {
                // The launch itself is menu start 1, so only the later starts need a visit.
                if (start > 0) visit(0);
                EXPECT_EQ(shown("UI/RateUs"), c.prompts[start])
                    << c.what << ", launch " << launchCount + 1 << ", start " << start + 1;
                EXPECT_EQ(shown("UI/BgRateUs"), c.prompts[start]) << c.what;
                if (c.prompts[start] && c.answerLater) press("UI/RateUs/Later");
            }
            // Starts are counted even when no prompt may come: the rated case ends at 4 without
            // having shown one.
            EXPECT_EQ(Menu::remindCnt, static_cast<int>(c.prompts.size())) << c.what;
            // Carries over whatever this launch wrote, including anything stored by pressing
            // Later, so the next launch shows that the answer does not silence the prompt for
            // good.
            keys = stored();
        }
    }
}

TEST_F(MenuTest, TheRecordTextFollowsTheSelectedMap) {
    e().prefs().setInt("hi0", 120);
    e().prefs().setInt("hi4", 77);
    e().prefs().setInt("money", 35);
    // The values were stored after the menu had started, so a frame is run to let the texts pick
    // them up.
    frames(1);
    EXPECT_EQ(find("UI/TopBar/Record").get<Text>()->text, "HI 120");
    EXPECT_EQ(find("UI/TopBar/Balance").get<Text>()->text, "35");
    // Four steps to the right from map 0 select map 4, whose record was stored above as hi4.
    for (int i = 0; i < 4; ++i) press("UI/Carousel/Right");
    frames(2);
    // Menu::hi holds the name of the store key, not the score; the text is built from the value
    // found under it.
    EXPECT_EQ(Menu::hi, "hi4");
    EXPECT_EQ(find("UI/TopBar/Record").get<Text>()->text, "HI 77");
}

}  // namespace
}  // namespace laneshift
