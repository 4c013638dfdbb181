// The skin shop on the real shop scene: purchases, choices and what each card shows.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "game/Maps.hpp"
#include "menus/ShopController.hpp"
#include "platform/Image.hpp"
#include "platform/Material.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/Text.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Launches the shop with a chosen set of prefs, buys or chooses skins, and compares the prefs,
// sounds, balance text and the look of the cards with what is expected. Some tests call the
// controller directly and others press the card buttons, and a frame is run before the cards are
// read because they are redrawn then. The last tests follow the chosen skin to the showcase cube
// and to the cube of a run.
class ShopTest : public test::SceneTest {
protected:
    std::string card(int skin, const std::string& part) {
        return "UI/Cards/Card" + std::to_string(skin) + "/" + part;
    }
    Color32 preview(int skin) { return find(card(skin, "Plate")).get<Image>()->color; }
    int purchaseSounds() {
        int count = 0;
        for (const auto& sound : e().playback().sounds()) count += sound.clip == "purchase.wav";
        return count;
    }
    // What the card of `skin` shows: "sale", "owned" or "chosen", or "mixed" for any other look.
    std::string look(int skin) {
        // Testing the skin number first keeps Buy and Price from being looked up on card 0.
        const bool buy = skin != 0 && shown(card(skin, "Buy")) && shown(card(skin, "Price"));
        // This is not simply the opposite of buy: a card showing Buy without Price, or the
        // reverse, satisfies neither and ends up "mixed".
        const bool noBuy = skin == 0 || (!shown(card(skin, "Buy")) && !shown(card(skin, "Price")));
        const bool caption = shown(card(skin, "Caption"));
        const bool arrow = shown(card(skin, "Arrow"));
        const Color32 colour = preview(skin);
        if (buy && !caption && !arrow && colour == ShopController::kNotChosen) return "sale";
        if (noBuy && caption && !arrow && colour == ShopController::kNotChosen) return "owned";
        if (noBuy && !caption && arrow && colour == ShopController::kChosen) return "chosen";
        return "mixed";
    }
};

TEST_F(ShopTest, PurchasesAndChoicesShowOnTheNextFrame) {
    using Action = std::function<void(ShopController&)>;
    struct Case {
        const char* what;
        std::map<std::string, int> stored;
        Action action;
        int balance;
        int current;
        std::map<std::string, int> owned;
        int sounds;
        const char* looks;  // skins 0-5: s(ale), o(wned), c(hosen)
    };
    // The first row pays 100 of 100 coins, so the balance is 0 and the looks read "ocssss": skin 0
    // owned, skin 1 chosen, the rest for sale. One coin less leaves everything as it was. Choosing
    // skin 4 without owning it keeps the current skin 5, whereas skin 0 can be chosen with no
    // ownership key stored.
    const Case cases[] = {
        {"the exact balance buys",
         {{"money", 100}},
         [](auto& s) { s.buy1(100); },
         0,
         1,
         {{"cube1", 1}},
         1,
         "ocssss"},
        {"one coin short buys nothing",
         {{"money", 99}},
         [](auto& s) { s.buy1(100); },
         99,
         0,
         {{"cube1", 0}},
         0,
         "csssss"},
        {"a purchase while muted is silent",
         {{"money", 500}, {"muted", 1}},
         [](auto& s) { s.buy3(300); },
         200,
         3,
         {{"cube3", 1}},
         0,
         "osscss"},
        {"an owned skin is charged again",
         {{"money", 300}, {"cube2", 1}},
         [](auto& s) { s.buy2(200); },
         100,
         2,
         {{"cube2", 1}},
         1,
         "oscsss"},
        {"an unowned skin cannot be chosen",
         {{"money", 50}, {"cube5", 1}, {"current", 5}},
         [](auto& s) { s.choose4(); },
         50,
         5,
         {{"cube4", 0}},
         0,
         "ossssc"},
        {"an owned skin can be chosen",
         {{"cube4", 1}},
         [](auto& s) { s.choose4(); },
         0,
         4,
         {{"cube4", 1}},
         0,
         "ossscs"},
        {"skin 0 is always there",
         {{"cube2", 1}, {"cube5", 1}, {"current", 2}},
         [](auto& s) { s.choose0(); },
         0,
         0,
         {{"cube2", 1}, {"cube5", 1}},
         0,
         "csosso"},
    };
    for (const Case& c : cases) {
        launch(c.stored, scenes::kShop);
        c.action(the<ShopController>());
        frames(1);
        EXPECT_EQ(pref("money"), c.balance) << c.what;
        EXPECT_EQ(pref("current"), c.current) << c.what;
        // Only the listed keys are compared here; the looks string below covers all six cards.
        for (const auto& [key, value] : c.owned)
            EXPECT_EQ(pref(key), value) << c.what << " " << key;
        EXPECT_EQ(purchaseSounds(), c.sounds) << c.what;
        EXPECT_EQ(find("UI/TopBar/Balance").get<Text>()->text, std::to_string(c.balance)) << c.what;
        std::string looks;
        // The first letter of each look builds the string. A "mixed" card adds an m, which no
        // expected string contains, so an inconsistent card fails its case.
        for (int skin = 0; skin < 6; ++skin) looks += look(skin)[0];
        EXPECT_EQ(looks, c.looks) << c.what;
    }
}

TEST_F(ShopTest, EachBuyButtonChargesThePriceItsLabelShowsAndPricesRise) {
    // Starting from 0 means that the first price must be above zero; a button that charged nothing
    // would fail here.
    int previous = 0;
    for (int skin = 1; skin <= 5; ++skin) {
        // A new launch for each skin restores the 1000 coins, so the amount paid is always
        // measured from the same balance.
        launch({{"money", 1000}}, scenes::kShop);
        // The label is read before the press, since a bought card no longer shows its price.
        const std::string label = find(card(skin, "Price/Amount")).get<Text>()->text;
        press(card(skin, "Buy"));
        frames(1);
        const int paid = 1000 - pref("money");
        EXPECT_EQ(std::to_string(paid), label) << "skin " << skin;
        EXPECT_GT(paid, previous) << "skin " << skin;
        EXPECT_EQ(look(skin), "chosen") << "skin " << skin;
        previous = paid;
    }
}

TEST_F(ShopTest, TappingACardChoosesItsSkinWhenOwned) {
    // Skin 2 is owned and worn at the start. Card 0 takes over, the tap on card 4 changes nothing,
    // and card 2 then takes the choice back, leaving card 0 merely owned.
    launch({{"cube2", 1}, {"current", 2}}, scenes::kShop);
    press("UI/Cards/Card0");
    frames(1);
    EXPECT_EQ(pref("current"), 0);
    press("UI/Cards/Card4");
    frames(1);
    EXPECT_EQ(pref("current"), 0) << "skin 4 is not owned";
    press("UI/Cards/Card2");
    frames(1);
    EXPECT_EQ(look(2), "chosen");
    EXPECT_EQ(look(0), "owned");
}

TEST_F(ShopTest, TheShowcaseWearsTheChosenSkinAndTurnsADegreeAFrame) {
    // No "cube4" key is stored, so the showcase is shown to follow "current" alone, without asking
    // for ownership.
    launch({{"current", 4}}, scenes::kShop);
    Object& cube = find("Showcase/Cube");
    const Quat before = cube.localRotation();
    frames(90);
    EXPECT_EQ(cube.get<MeshRenderer>()->material->name(), "Skin4");
    // Multiplying by the inverse of the earlier rotation leaves only the turn made since then,
    // expressed in the cube's own axes: 90 frames at one degree each give 90.
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * cube.localRotation()));
    EXPECT_NEAR(turned, 90, 0.01);
    const Vec3 axis = glm::axis(glm::inverse(before) * cube.localRotation());
    // The absolute value accepts a turn in either direction about the axis.
    EXPECT_NEAR(std::abs(axis.y), 1, 1e-4) << "about its own vertical axis";
}

TEST_F(ShopTest, TheRunsCubeWearsTheChosenSkinOnItsLookAlone) {
    launch({{"cube3", 1}, {"current", 3}, {"studied", 1}}, scenes::kBase);
    frames(60);
    Object& cube = find("Player");
    Object& look = find("Player/Look");
    EXPECT_EQ(look.get<MeshRenderer>()->material->name(), "Skin3");
    // This angle is measured from no rotation at all, not from an earlier reading, and the
    // expected value is one degree more than the 60 frames run here.
    EXPECT_NEAR(glm::degrees(glm::angle(look.localRotation())), 61, 0.01);
    // The identity quaternion is written with w first. The comparison is exact, so even a slight
    // turn of the parent object fails it.
    EXPECT_EQ(cube.rotation(), Quat(1, 0, 0, 0)) << "the collider, lanes and camera never turn";
    EXPECT_EQ(find("Main Camera").rotation(), eulerDegrees({20, 0, 0}));
}

}  // namespace
}  // namespace laneshift
