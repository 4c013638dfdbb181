#include "menus/Menu.hpp"

#include <string_view>

#include "menus/SliderMaps.hpp"
#include "platform/Engine.hpp"
#include "platform/SoundSource.hpp"
#include "platform/Statics.hpp"
#include "run/StoreKeys.hpp"

namespace laneshift {

std::string Menu::hi = "hi0";
std::int32_t Menu::remindCnt = 0;
STATICS(Menu, hi, remindCnt)

// One row of an opening table: the argument, the key that must read exactly 1 (none when empty),
// the flag written once the gate passes, and the scene loaded.
struct Menu::Opening {
    int argument;
    std::string_view gate;
    std::string_view flag;
    int scene;
};

namespace {

using Opening = Menu::Opening;

// openScene(id); any other id opens scene id with no gate.
constexpr Opening kOpenScene[] = {
    {4, "", keys::kJurrassicFirst, 4},
    {5, "", keys::kAquaFirst, 5},
    {6, keys::kRoof, "", 6},
    {7, keys::kArctic, "", 7},
    {8, keys::kDesert, "", 8},
    {9, keys::kVillage, "", 9},
    {10, keys::kSpace, keys::kSpaceFirst1, 11},
    {11, keys::kIclands, "", 12},
};

// openGameLevel() by the selected map; any other map k opens scene k + 3 with no gate.
constexpr Opening kOpenGameLevel[] = {
    {0, "", "", 1},
    {1, "", keys::kJurrassicFirst, 4},
    {2, "", keys::kAquaFirst, 5},
    {3, keys::kRoof, "", 6},
    {4, keys::kArctic, "", 7},
    {5, keys::kDesert, "", 8},
    {6, keys::kVillage, "", 9},
    {7, keys::kSpace, "", 11},
    {8, keys::kIclands, "", 12},
};

template <std::size_t N>
Opening lookUp(const Opening (&table)[N], int argument, int otherwise) {
    for (const Opening& row : table)
        if (row.argument == argument) return row;
    return {argument, "", "", otherwise};
}

}  // namespace

void Menu::onCreate() {
    if (id.empty()) id = engine().ads().identifiers().gameId;
    if (prefs().getInt(keys::kStudied) != 0) return;
    setShown(startQuestion, true);
    prefs().setInt(keys::kStudied, 1);
}

void Menu::onStart() {
    startAdService();
    time().setScale(1);
    ratingPrompt();
    remindCnt += 1;
}

void Menu::ratingPrompt() {
    const bool offer = remindCnt == 2 && prefs().getInt(keys::kRated) == 0;
    setShown(bgRateUs, offer);
    setShown(rateUs, offer);
}

void Menu::onFrame() {
    if (hiText) hiText->text = "HI " + std::to_string(prefs().getInt(hi));
    if (money) money->text = std::to_string(prefs().getInt(keys::kMoney));
}

void Menu::openScene(int sceneId) { open(lookUp(kOpenScene, sceneId, sceneId)); }

void Menu::openGameLevel() {
    open(lookUp(kOpenGameLevel, SliderMaps::currId, SliderMaps::currId + 3));
}

// The flag goes in only once the gate has passed, and before the loading panel shows.
void Menu::open(const Opening& opening) {
    if (!opening.gate.empty() && prefs().getInt(opening.gate) != 1) return;
    if (!opening.flag.empty()) prefs().setInt(opening.flag, 1);
    setShown(loadingPanel, true);
    engine().scenes().loadAsync(opening.scene);
}

void Menu::study() {
    setShown(startQuestion, false);
    if (studyController) studyController->setStudyPanelActive(true);
}

void Menu::skipStudy() {
    prefs().setInt(keys::kStudied, 1);
    setShown(startQuestion, false);
}

void Menu::startAdService() { engine().ads().second().initialize(id, false); }

void Menu::watchAdd() {
    const ShowOptions options{AdResultCallback::of(*this, &Menu::AdCallbackHandler)};
    if (engine().ads().second().isReady())
        engine().ads().second().show("Android_Rewarded", options);
}

// The reward sound plays whatever "muted" says; only the scene's sound switch can silence it.
void Menu::AdCallbackHandler(ShowResult result) {
    switch (result) {
        case ShowResult::Skipped:
            log("skipped");
            break;
        case ShowResult::Finished:
            prefs().setInt(keys::kMoney, prefs().getInt(keys::kMoney) + 20);
            if (auto* sound = object().get<SoundSource>()) sound->play();
            break;
        case ShowResult::Failed:
            break;
    }
}

void Menu::setShown(Object* target, bool shown) {
    if (target) target->setActive(shown);
}

}  // namespace laneshift
