// The settings screen, its erase question and the sound switch of every screen that has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "game/Maps.hpp"
#include "menus/AudioController.hpp"
#include "menus/ManagerAudio.hpp"
#include "platform/SceneDesc.hpp"
#include "platform/SoundSource.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Drives the settings screen and the sound switch through button presses, direct calls and prefs
// written behind the screen's back. The switch reads "muted" as frames run, so most tests run a
// frame between a change and the check of the indicator or the sound sources. The last test
// launches each scene in the catalogue and checks that the placed sources are listed on that
// scene's switch and disabled when muted.
class SettingsTest : public test::SceneTest {
protected:
    int sounds() { return static_cast<int>(e().playback().sounds().size()); }
    // One disabled source makes the result false; an empty list gives true.
    bool listedSourcesEnabled() {
        bool all = true;
        for (Object* holder : the<AudioController>().audioSourceHold)
            all &= holder->get<SoundSource>()->enabled;
        return all;
    }
};

TEST_F(SettingsTest, TheIndicatorAndTheSwitchFollowMutedZeroAndOneOnly) {
    struct Case {
        int stored;
        int written;  // by the test, as a damaged or foreign store might hold it
        bool onShown;
        bool sourcesEnabled;
    };
    // Only 0 and 1 move the switch, and other values keep the state it already had. With {1, 2}
    // the screen stays off because 1 set it so, and with {0, 2} it stays on.
    const Case cases[] = {
        {0, 0, true, true},   {0, 1, false, false}, {1, 0, true, true},
        {1, 2, false, false}, {0, 2, true, true},   {0, -1, true, true},
    };
    for (const Case& c : cases) {
        launch({{"muted", c.stored}}, scenes::kSettings);
        // This frame lets the switch settle on the stored value, so that a later 2 or -1 has an
        // established state to preserve.
        frames(1);
        e().prefs().setInt("muted", c.written);
        frames(1);
        const std::string what = std::to_string(c.stored) + " then " + std::to_string(c.written);
        EXPECT_EQ(shown("UI/Sound/On"), c.onShown) << what;
        EXPECT_EQ(shown("UI/Sound/Off"), !c.onShown) << what;
        EXPECT_EQ(listedSourcesEnabled(), c.sourcesEnabled) << what;
    }
}

TEST_F(SettingsTest, TheSoundControlsMuteAndUnmute) {
    launch({}, scenes::kSettings);
    press("UI/Sound/On");
    frames(1);
    EXPECT_EQ(pref("muted"), 1);
    EXPECT_TRUE(shown("UI/Sound/Off"));
    press("UI/Sound/Off");
    frames(1);
    EXPECT_EQ(pref("muted"), 0);
    EXPECT_TRUE(shown("UI/Sound/On"));
}

TEST_F(SettingsTest, EraseAsksFirstThenKeepsOnlyWhatItWritesBack) {
    const std::map<std::string, int> progress = {
        {"money", 730},      {"hi0", 412},   {"hi5", 1200},  {"cube3", 1},   {"current", 3},
        {"roof", 1},         {"village", 1}, {"space", 1},   {"iclands", 0}, {"jurrassicFirst", 1},
        {"currentStudy", 4}, {"muted", 1},   {"studied", 1}, {"rated", 0}};
    launch(progress, scenes::kSettings);
    press("UI/Progress/Erase");
    EXPECT_TRUE(shown("UI/EraseQuestion"));
    press("UI/EraseQuestion/Box/No");
    EXPECT_FALSE(shown("UI/EraseQuestion"));
    press("UI/Progress/Erase");
    press("UI/EraseQuestion");
    EXPECT_FALSE(shown("UI/EraseQuestion")) << "a tap beside the question keeps the progress";
    // Comparing the whole store covers both refusals at once: no key may have been changed, added
    // or removed.
    EXPECT_EQ(stored(), progress);

    press("UI/Progress/Erase");
    press("UI/EraseQuestion/Box/Yes");
    EXPECT_FALSE(shown("UI/EraseQuestion"));
    EXPECT_TRUE(shown("UI/Erased"));
    // Four keys are left from the fourteen, and "rated" has gone from 0 to 1. The comparison is
    // exact, so a progress key that survived the erase would fail it.
    EXPECT_EQ(stored(), (std::map<std::string, int>{
                            {"studied", 1}, {"rated", 1}, {"space", 1}, {"iclands", 0}}));
    EXPECT_EQ(sounds(), 0) << "the screen's switch had silenced its own sound";
    // Erasing removed "muted", but the switch acts on that only in the next frame; a missing key
    // counts as sound on.
    frames(1);
    EXPECT_TRUE(shown("UI/Sound/On")) << "sound is on again";
}

TEST_F(SettingsTest, EraseSoundsWhateverMutedSaysWhereNoSwitchListsIt) {
    launch({{"muted", 1}}, scenes::kSettings);
    frames(1);
    // With the list empty the switch can no longer disable the source. The frame before had
    // already done so under muted = 1, hence the source is enabled again by hand. The sound that
    // follows shows that undoProgress() does not test "muted" itself.
    the<AudioController>().audioSourceHold.clear();
    the<ManagerAudio>().object().get<SoundSource>()->enabled = true;
    the<ManagerAudio>().undoProgress();
    EXPECT_EQ(sounds(), 1);
}

TEST_F(SettingsTest, TheNoticeHidesOnePointThreeSecondsAfterTheFirstErase) {
    launch({}, scenes::kSettings);
    auto& settings = the<ManagerAudio>();
    settings.undoProgress();
    // The second erase comes at frame 30 and must not restart the delay. The notice still goes at
    // 30 + 47 + 1 = 78 frames; a restarted delay would keep it until frame 108.
    frames(30);
    settings.undoProgress();
    frames(47);
    EXPECT_TRUE(shown("UI/Erased")) << "77 frames after the first erase";
    frames(1);
    EXPECT_FALSE(shown("UI/Erased")) << "78 frames, 1.3 s, after the first erase";
}

TEST_F(SettingsTest, TheShopAndTheSettingsLeaveForTheMenuBehindTheirLoadingPanels) {
    for (int index : {scenes::kShop, scenes::kSettings}) {
        launch({}, index);
        press("UI/TopBar/Back");
        EXPECT_TRUE(shown("UI/LoadingPanel")) << "scene " << index;
        frames(2);
        EXPECT_EQ(e().scenes().index(), scenes::kMenu) << "scene " << index;
    }
}

// Every sound source a screen or map places is on its switch, so muting
// silences also the sounds that play with no test of "muted" (the menu's reward, the erase).
TEST_F(SettingsTest, MutingSilencesEverySoundSourceOfEveryScreenFromItsFirstFrame) {
    const auto catalogue = Catalogue::read(LANESHIFT_SOURCE_DIR "/scenes/catalogue.json");
    for (const auto& [index, file] : catalogue.files) {
        // No frames are run after this launch, so a switch that needed a further frame to silence
        // its sources would fail.
        launch({{"muted", 1}, {"studied", 1}}, index);
        const auto sources = e().scene().findAll<SoundSource>();
        // A scene without sources needs no switch, so the check for exactly one switch applies
        // only past this point.
        if (sources.empty()) continue;
        const auto switches = e().scene().findAll<AudioController>();
        ASSERT_EQ(switches.size(), 1u) << file;
        const auto& listed = switches.front()->audioSourceHold;
        for (SoundSource* source : sources) {
            // Spawned copies test "muted" where they play.
            const ObjectDesc* blueprint = source->object().blueprint();
            // A path that differs from the blueprint's marks a copy, which is skipped. An object
            // with no blueprint is still checked.
            if (blueprint && blueprint->path != source->object().path()) continue;
            EXPECT_NE(std::find(listed.begin(), listed.end(), &source->object()), listed.end())
                << file << ": " << source->object().path() << " is not listed";
            EXPECT_FALSE(source->enabled) << file << ": " << source->object().path();
        }
    }
}

}  // namespace
}  // namespace laneshift
