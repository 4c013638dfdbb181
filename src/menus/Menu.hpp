#pragma once

#include <cstdint>
#include <string>

#include "menus/StudyController.hpp"
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/SecondAdService.hpp"
#include "platform/Text.hpp"

namespace laneshift {

// The main menu: the selected map's record and the coin balance, the gated opening of maps and
// screens, the tutorial question for a new player, the rating prompt once per launch, and the
// coin video of the second advertising service.
class Menu : public Component {
public:
    Text* hiText = nullptr;           // "HI " + the selected map's record
    Text* money = nullptr;            // the coin balance
    Object* loadingPanel = nullptr;   // covers the menu while a scene loads
    Object* startQuestion = nullptr;  // asks a new player whether to learn the controls
    static std::string hi;            // record key of the selected map, rewritten by the selector
    std::string id;  // the second advertising service's game; the setting when left out
    StudyController* studyController = nullptr;  // holds the tutorial introduction
    static std::int32_t remindCnt;               // menu starts since launch
    Object* bgRateUs = nullptr;                  // dims the menu behind the rating prompt
    Object* rateUs = nullptr;                    // the rating prompt
    FIELDS(Menu, hiText, money, loadingPanel, startQuestion, id, studyController, bgRateUs, rateUs)
    OPTIONAL_FIELDS(id)
    METHODS(Menu, openScene, openGameLevel, study, skipStudy, watchAdd)

    // The tutorial question (and the game identifier the scene left out).
    void onCreate() override;
    // The advertising service, the time scale, the rating prompt.
    void onStart() override;
    // The record and balance texts.
    void onFrame() override;

    // Opens scene `sceneId` as the menu's buttons name it: maps behind their unlock keys.
    void openScene(int sceneId);
    // Opens the map selected in the carousel, behind its unlock key.
    void openGameLevel();
    void study();
    void skipStudy();
    // Shows the second service's rewarded video, when one is ready.
    void watchAdd();
    // How the video ended: a finished one pays 20 coins.
    void AdCallbackHandler(ShowResult result);

    // What one opening does.
    struct Opening;

private:
    void open(const Opening& opening);
    void startAdService();
    void ratingPrompt();
    void setShown(Object* target, bool shown);
};

}  // namespace laneshift
