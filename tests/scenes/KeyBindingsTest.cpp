// The scenes' key bindings: Escape, P and a lost focus pause a run only while it is going, in the
// menu Escape presses an open panel's own dismiss button, and elsewhere the way back.
#include <gtest/gtest.h>

#include <string>

#include "game/Maps.hpp"
#include "platform/KeyBindings.hpp"
#include "platform/Text.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

const char* nameOf(BoundInput input) {
    switch (input) {
        case BoundInput::Escape:
            return "Escape";
        case BoundInput::P:
            return "P";
        case BoundInput::FocusLost:
            return "focus lost";
    }
    return "";
}

class KeyBindingsTest : public test::SceneTest {
protected:
    void send(BoundInput input) {
        if (input == BoundInput::FocusLost) e().input().loseFocus();
        if (input == BoundInput::Escape) e().input().releaseKey(Key::Escape);
        if (input == BoundInput::P) e().input().releaseKey(Key::P);
        frames(1);
        // Back in focus before the next press, as a click on the window brings it.
        if (input == BoundInput::FocusLost) e().input().gainFocus();
    }
    float timeScale() { return e().time().scale(); }
    bool paused() { return shown("UI/PausePanel") && timeScale() == 0; }
    void fall() {
        Object& cube = find("Player");
        cube.setPosition({cube.position().x, -7, cube.position().z});
        frames(1);
    }
};

TEST_F(KeyBindingsTest, EscapePAndALostFocusPauseOnlyARunThatIsGoing) {
    for (BoundInput input : {BoundInput::Escape, BoundInput::P, BoundInput::FocusLost}) {
        const std::string what = nameOf(input);
        launch({{"studied", 1}}, 1);
        frames(30);
        send(input);
        EXPECT_TRUE(paused()) << what << " while running";
        send(input);
        EXPECT_TRUE(paused()) << what << " again: the pause panel stays";
        press("UI/PausePanel/ResumeButton");
        frames(1);
        EXPECT_EQ(timeScale(), 1) << what;

        fall();
        ASSERT_TRUE(shown("UI/ResumePanel")) << what << ": the continue offer";
        send(input);
        EXPECT_FALSE(shown("UI/PausePanel")) << what << " during the offer";
        EXPECT_TRUE(shown("UI/ResumePanel")) << what << " during the offer";
        EXPECT_TRUE(shown("UI/Bg")) << what << " during the offer";
        EXPECT_EQ(timeScale(), 1) << what << " during the offer";

        press("UI/ResumePanel/SkipButton");
        frames(1);
        ASSERT_TRUE(shown("UI/RestartPanel")) << what << ": the end panel";
        send(input);
        EXPECT_FALSE(shown("UI/PausePanel")) << what << " on the end panel";
        EXPECT_TRUE(shown("UI/RestartPanel")) << what << " on the end panel";
        for (const char* text : {"Score", "Hi", "Money"})
            EXPECT_EQ(find(std::string("UI/RestartPanel/") + text).get<Text>()->text,
                      find(std::string("UI/Hud/") + text).get<Text>()->text)
                << what << ": the end panel shows the HUD's " << text;
    }
}

TEST_F(KeyBindingsTest, EscapeInTheMenuPressesTheOpenPanelsDismissButton) {
    launch();  // a fresh install asks the tutorial question
    ASSERT_TRUE(shown("UI/StartQuestion"));
    send(BoundInput::Escape);
    EXPECT_FALSE(shown("UI/StartQuestion")) << "\"No thanks\" pressed";
    EXPECT_EQ(pref("studied"), 1);

    find("UI/StudyPanel").setActive(true);
    frames(1);
    send(BoundInput::Escape);
    EXPECT_FALSE(shown("UI/StudyPanel")) << "its close button pressed";

    find("UI/BgRateUs").setActive(true);
    find("UI/RateUs").setActive(true);
    frames(1);
    send(BoundInput::Escape);
    EXPECT_FALSE(shown("UI/RateUs")) << "\"Later\" pressed";
    EXPECT_EQ(pref("rated"), 0);

    // No panel open: nothing, and never a panel hidden directly.
    send(BoundInput::Escape);
    send(BoundInput::FocusLost);
    EXPECT_EQ(e().scene().name(), "Main menu");
    EXPECT_EQ(e().log().warnings().size(), 0u);
}

// A run that starts while the window is away (a load under way, a continue's video ending) pauses
// at once, and plays on once the focus is back.
TEST_F(KeyBindingsTest, ARunThatStartsWithoutTheFocusPausesAtOnce) {
    launch({{"studied", 1}});
    e().input().loseFocus();
    frames(2);
    EXPECT_EQ(e().scene().name(), "Main menu") << "the menu binds no lost focus";
    visit(1);
    EXPECT_TRUE(paused());
    e().input().gainFocus();
    press("UI/PausePanel/ResumeButton");
    frames(30);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_FALSE(shown("UI/PausePanel"));
}

// Escape leaves the shop, the settings screen (closing its erase question first), the tutorial and
// the practice scenes through their own way back to the menu.
TEST_F(KeyBindingsTest, EscapeTakesTheOtherScreensBackToTheMenu) {
    for (int scene : {scenes::kShop, scenes::kSettings, scenes::kTutorial, scenes::kSwipeLanes,
                      scenes::kArrowLanes, scenes::kRollingBall}) {
        launch({{"studied", 1}}, scene);
        if (scene == scenes::kSettings) {
            press("UI/Progress/Erase");
            frames(1);
            ASSERT_TRUE(shown("UI/EraseQuestion"));
            send(BoundInput::Escape);
            EXPECT_FALSE(shown("UI/EraseQuestion")) << "\"No, keep it\" pressed";
            EXPECT_EQ(e().scenes().index(), scene) << "still on the settings screen";
        }
        send(BoundInput::Escape);
        frames(3);
        EXPECT_EQ(e().scenes().index(), scenes::kMenu) << "from scene " << scene;
    }
}

}  // namespace
}  // namespace laneshift
