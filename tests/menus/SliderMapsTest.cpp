// The map carousel on the real menu: notices over successive menu starts, record unlocks, the
// locked panels, and the selection that outlives scene loads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menus/SliderMaps.hpp"
#include "platform/Text.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

using Keys = std::map<std::string, int>;

// Follows the map carousel over successive menu starts, reading the notice line, the locked panels
// and the prefs written at each start. Unlocks and notices are decided when the menu starts, so
// the tests change prefs first and then call visit(0) to see the effect. The selected map is held
// in a static, SliderMaps::currId, and so outlives the scene objects that display it.
class SliderMapsTest : public test::SceneTest {
protected:
    void SetUp() override { launch(); }
    // The notice on screen, or "" when it is hidden.
    std::string notice() {
        Object& line = find("UI/Notice");
        return line.activeInHierarchy() ? line.get<Text>()->text : "";
    }
    // Which of the six gated maps still show their locked panel.
    std::vector<bool> locked() {
        std::vector<bool> out;
        // The panel's own flag is read, so a panel under a hidden parent still counts as locked.
        for (const Object* panel : the<SliderMaps>().panelsClosed)
            out.push_back(panel->activeSelf());
        return out;
    }
    // Returns the keys that are new or hold another value than in before. With {"space", 1} before
    // and {"space", 1}, {"roof", 1} now, the result is {"roof", 1}. A key that was removed is not
    // reported.
    Keys flagsAfter(const Keys& before) {
        Keys changed;
        for (const auto& [key, value] : stored())
            if (!before.count(key) || before.at(key) != value) changed[key] = value;
        return changed;
    }
};

TEST_F(SliderMapsTest, AFreshInstallAnnouncesOneMapPerMenuStart) {
    struct Start {
        std::string notice;
        Keys flags;
    };
    // Each row lists only what that start adds to the store. The Space notice of the third start
    // has its own key, "spaceFirst1", because "spaceFirst" is already written by the first start.
    // From the fifth start on there is nothing left to announce.
    const Start starts[] = {
        {"Paradise Islands are available now!",
         {{"space", 1}, {"iclands", 1}, {"spaceFirst", 1}, {"iclandsFirst", 1}, {"studied", 1}}},
        {"Jurassic peroid is available now!", {{"jurrassicFirst", 1}}},
        {"Space is available now!", {{"spaceFirst1", 1}}},
        {"Aquarium is available now!", {{"aquaFirst", 1}}},
        {"", {}},
    };
    Keys before;
    for (std::size_t i = 0; i < std::size(starts); ++i) {
        // The launch in SetUp is already the first start, so only later rounds load the menu
        // again.
        if (i > 0) visit(0);
        EXPECT_EQ(notice(), starts[i].notice) << "menu start " << i + 1;
        EXPECT_EQ(flagsAfter(before), starts[i].flags) << "menu start " << i + 1;
        EXPECT_EQ(locked(), (std::vector<bool>{true, true, true, true, false, false}));
        before = stored();
    }
}

TEST_F(SliderMapsTest, RecordsUnlockMapsAtTheNextMenuStartOnly) {
    struct Case {
        const char* what;
        Keys records;
        std::vector<bool> locked;
        std::string notice;
        Keys unlocks;
    };
    const Keys none;
    // The first two rows bracket a threshold: 299 opens nothing and 300 opens the roof. When 400
    // and 600 open the arctic and the desert at one start, both maps get their flags but the
    // single notice line ends on the desert. The last row opens the fourth panel while the
    // desert's own panel, the third, stays locked.
    const Case cases[] = {
        {"299 on the base map", {{"hi0", 299}}, {true, true, true, true, false, false}, "", none},
        {"300 on the base map",
         {{"hi0", 300}},
         {false, true, true, true, false, false},
         "Roof is available now!",
         {{"roof", 1}, {"roofFirst", 1}}},
        {"records of maps that open nothing",
         {{"hi3", 5000}, {"hi4", 5000}, {"hi6", 5000}, {"hi7", 5000}, {"hi8", 5000}},
         {true, true, true, true, false, false},
         "",
         none},
        {"Jurassic and aquarium at once",
         {{"hi1", 400}, {"hi2", 600}},
         {true, false, false, true, false, false},
         "Desert is available now!",
         {{"arctic", 1}, {"arcticFirst", 1}, {"desert", 1}, {"desertFirst", 1}}},
        {"the desert's record opens the village before the desert",
         {{"hi5", 1000}},
         {true, true, true, false, false, false},
         "Village is available now!",
         {{"village", 1}, {"villageFirst", 1}}},
    };
    for (const Case& c : cases) {
        launch();
        // Together with the launch this makes four starts, as many as a fresh install needs for
        // its notices, so the next start can announce only what the records unlocked.
        for (int i = 0; i < 3; ++i) visit(0);  // the first-rank notices are used up
        for (const auto& [key, value] : c.records) e().prefs().setInt(key, value);
        // Taken after the records are written, so that they do not show up as changes themselves.
        const Keys before = stored();
        frames(5);
        EXPECT_EQ(flagsAfter(before), none) << c.what << ": nothing unlocks while the menu runs";
        visit(0);
        EXPECT_EQ(locked(), c.locked) << c.what;
        EXPECT_EQ(notice(), c.notice) << c.what;
        EXPECT_EQ(flagsAfter(before), c.unlocks) << c.what;
    }
}

TEST_F(SliderMapsTest, AfterEraseAllTheLastOfThreeNoticesStays) {
    launch({{"studied", 1}, {"rated", 1}, {"space", 1}, {"iclands", 1}});
    EXPECT_EQ(notice(), "Paradise Islands are available now!");
    // All three flags are written in this one start although only one notice can remain on the
    // line.
    for (const char* flag : {"jurrassicFirst", "spaceFirst", "iclandsFirst"})
        EXPECT_EQ(pref(flag), 1) << flag;
    EXPECT_EQ(pref("spaceFirst1"), 0) << "only one first-rank notice a start";
}

TEST_F(SliderMapsTest, LeftAndRightWrapAroundTheNineMaps) {
    auto& slider = the<SliderMaps>();
    slider.left();
    EXPECT_EQ(SliderMaps::currId, 8);
    slider.right();
    EXPECT_EQ(SliderMaps::currId, 0);
    // Starting from 7, the first step reaches the last map, 8, and the second wraps to 0.
    SliderMaps::currId = 7;
    slider.right();
    slider.right();
    EXPECT_EQ(SliderMaps::currId, 0);
}

TEST_F(SliderMapsTest, TheSelectedMapIsStillShownAfterARun) {
    press("UI/Carousel/Right");
    press("UI/Carousel/Right");
    // Loading the run's scene and then the menu replaces the carousel, so index 2 can survive only
    // outside it; the loop then requires exactly that one of the nine cards to be visible.
    visit(1);
    visit(0);
    EXPECT_EQ(SliderMaps::currId, 2);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(shown("UI/Carousel/Card/Map" + std::to_string(i)), i == 2) << "map " << i;
}

}  // namespace
}  // namespace laneshift
