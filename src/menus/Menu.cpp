#include "menus/Menu.hpp"

#include <string_view>

#include "game/Maps.hpp"
#include "game/StoreKeys.hpp"
#include "menus/SliderMaps.hpp"
#include "platform/Engine.hpp"
#include "platform/SoundSource.hpp"
#include "platform/Statics.hpp"
#include "platform/Types.hpp"

namespace laneshift {

std::string Menu::hi{kMaps[maps::kBase].recordKey};
std::int32_t Menu::remindCnt = 0;
STATICS(Menu, hi, remindCnt)

// What the menu opens: the key that must read exactly 1 (none when empty), the flags written
// once the gate passes, and the scene loaded.
struct Menu::Opening {
    std::string_view gate;
    std::string_view flag;
    std::string_view buttonFlag;
    int scene;
};

namespace {

using Opening = Menu::Opening;

Opening mapOpening(const MapRow& map, std::string_view buttonFlag) {
    return {map.unlockKey, map.openFlag, buttonFlag, map.scene};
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

void Menu::openScene(int sceneId) {
    for (const SceneButton& button : kSceneButtons)
        if (button.argument == sceneId) return open(mapOpening(kMaps[button.map], button.flag));
    open({"", "", "", sceneId});
}

// A map beyond the table opens the scene three past its index, with no gate.
void Menu::openGameLevel() {
    const int map = SliderMaps::currId;
    if (map >= 0 && map < maps::kCount) return open(mapOpening(kMaps[map], ""));
    open({"", "", "", map + 3});
}

// The flag goes in only once the gate has passed, and before the loading panel shows.
void Menu::open(const Opening& opening) {
    if (!opening.gate.empty() && prefs().getInt(opening.gate) != 1) return;
    if (!opening.flag.empty()) prefs().setInt(opening.flag, 1);
    if (!opening.buttonFlag.empty()) prefs().setInt(opening.buttonFlag, 1);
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
            prefs().setInt(keys::kMoney, saturatingAdd(prefs().getInt(keys::kMoney), 20));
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
