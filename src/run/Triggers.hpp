#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Image.hpp"
#include "platform/Object.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/Text.hpp"

namespace laneshift {

// The run's lifecycle on the cube: what a contact means (crash, coin, multiplier), the fall off
// the track, the coin and record texts, the pause, continue and end panels, and the values that
// carry a run's score across the reload of a continue.
class Triggers : public Component {
public:
    Object* pausePanel = nullptr;
    Object* restartPanel = nullptr;  // the end-of-run panel
    Object* bg = nullptr;            // overlay behind the panels; the counter stops under it
    Object* loadingPanel = nullptr;
    Object* resumePanel = nullptr;  // the continue offer
    std::vector<Text*> money;       // every text that shows the coin balance
    std::string recordName = "hi0";
    static bool resumed;            // a continue was granted and the reload is under way
    static std::int32_t x2;         // score multiplier: 1, 2, 4, ...
    bool firstSecondOfFall = true;  // the fall of this scene is not handled yet
    bool showedNewRecord = false;
    Text* newRecord = nullptr;  // new-record notice; its object is shown once
    Object* x2Img = nullptr;    // multiplier badge
    Text* x2Text = nullptr;
    ParticleEffect* lightGetOtemEffect = nullptr;  // multiplier pickup
    ParticleEffect* redGetItemEffect = nullptr;    // coin pickup
    static std::int32_t addCnt;                    // ends of runs so far, offset by 2
    Image* loading = nullptr;                      // the continue countdown bar
    static std::int32_t score;                     // score carried into the next run scene
    FIELDS(Triggers, pausePanel, restartPanel, bg, loadingPanel, resumePanel, money, recordName,
           firstSecondOfFall, showedNewRecord, newRecord, x2Img, x2Text, lightGetOtemEffect,
           redGetItemEffect, loading)
    METHODS(Triggers, pauseFunction, resumeFunction, restartFunction, openScene, skipResumePanel,
            resumeByAd, restart, cleanx2)

    void onCreate() override;
    void onFrame() override;
    // The crash rule, for a solid contact with an obstacle.
    void onContact(Object& other) override;
    // The pickups.
    void onTriggerEnter(Object& other) override;

    void pauseFunction();
    void resumeFunction();
    void restartFunction();
    void openScene(int id);
    void skipResumePanel();
    // The continue button: shows a rewarded video that grants the continue.
    void resumeByAd();
    // The end-of-run step.
    void restart();
    void cleanx2();

private:
    Routine countdown();
    void fallRule();
    void colliderRule();
    void newRecordNotice();
    void deathOutcome();
    void storeRecord();
    void refreshMoney();
    bool bgShown() const;
    void playSound(Object& source);
    void pickCoin(Object& coin);
    void pickMultiplier(Object& pickup);
    void setShown(Object* object, bool shown);
    void reloadAsync(int index);
    // Advertising of the run: started at creation, and the interstitial of the end of a run.
    void startFirstAdService();
    void startSecondAdService();
    void interstitialRule();
};

}  // namespace laneshift
