#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/SceneAds.hpp"
#include "platform/Component.hpp"
#include "platform/FirstAdService.hpp"
#include "platform/Image.hpp"
#include "platform/NumberText.hpp"
#include "platform/Object.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/Preferences.hpp"
#include "platform/SecondAdService.hpp"
#include "platform/Text.hpp"

namespace laneshift {

// The run's lifecycle on the cube: what a contact means (crash, coin, multiplier), the fall off
// the track, the coin and record texts, the pause, continue and end panels, and the values that
// carry a run's score across the reload of a continue; and the run's advertising: a banner, an
// interstitial at every third end of a run, and a rewarded video that grants the continue.
class Triggers : public Component {
public:
    Object* pausePanel = nullptr;
    Object* restartPanel = nullptr;  // the end-of-run panel
    Object* bg = nullptr;            // overlay behind the panels; the counter stops under it
    Object* loadingPanel = nullptr;
    Object* resumePanel = nullptr;  // the continue offer
    std::vector<Text*> money;       // every text that shows the coin balance
    std::string recordName = "hi0";
    static bool resumed;     // a continue was granted and the reload is under way
    std::string id;          // the second service's game; the setting when left out
    static std::int32_t x2;  // score multiplier: 1, 2, 4, ...
    std::shared_ptr<InterstitialAd> intersitional;  // this run scene's interstitial
    std::string intersitionalId;                    // its ad unit; the setting when left out
    std::string appId;              // the first service's app; the setting when left out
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
    std::string bannerId;                // the banner's ad unit; the setting when left out
    std::shared_ptr<BannerView> banner;  // this run scene's banner
    RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the app's one rewarded video
    FIELDS(Triggers, pausePanel, restartPanel, bg, loadingPanel, resumePanel, money, recordName, id,
           intersitional, intersitionalId, appId, firstSecondOfFall, showedNewRecord, newRecord,
           x2Img, x2Text, lightGetOtemEffect, redGetItemEffect, loading, bannerId, banner,
           rewardBasedVideo)
    OPTIONAL_FIELDS(id, intersitionalId, appId, bannerId)
    RUNTIME_FIELDS(intersitional, banner, rewardBasedVideo)
    METHODS(Triggers, pauseFunction, resumeFunction, restartFunction, openScene, skipResumePanel,
            resumeByAd, restart, cleanx2, DestroyIntersitional, DestroyBanner, Clickonrewardreqest,
            Clickonrewardshow)

    void onCreate() override;
    void onFrame() override;
    // The crash rule, for a solid contact with an obstacle.
    void onContact(Object& other) override;
    // The pickups.
    void onTriggerEnter(Object& other) override;
    // Leaving the run scene: the interstitial is destroyed and its handlers detached.
    void onDestroy() override;
    // The cube's controller must be listed first on the object.
    std::optional<FieldProblem> onBuilt() override;

    void pauseFunction();
    void resumeFunction();
    void restartFunction();
    void openScene(int sceneIndex);
    void skipResumePanel();
    // The continue button: shows a rewarded video that grants the continue.
    void resumeByAd();
    // The end-of-run step.
    void restart();
    void cleanx2();

    void RequestConfigurationAd();
    void InitRewardBasedVideo();
    void RequestRewardBasedVideo();
    void RequestBannerAd();
    // Shows the interstitial when it has loaded.
    bool showIntersitionalAd();
    // Shows a loaded rewarded video with the game frozen.
    bool ShowRewardBasedVideo();
    // The outcome of the second service's rewarded placement.
    void AdCallbackHandler(ShowResult result);
    // Detaches the seven rewarded-video handlers.
    void cleanHandles();
    void DestroyIntersitional();
    void DestroyBanner();
    void Clickonrewardreqest();
    void Clickonrewardshow();

    // The interstitial's events.
    void HandleOnAdLoaded(const AdObject& sender, const AdEventArgs& args);
    void HandleOnAdOpening(const AdObject& sender, const AdEventArgs& args);
    void HandleOnAdClosed(const AdObject& sender, const AdEventArgs& args);
    // The rewarded video's events.
    void HandleRewardBasedVideoLoaded(const AdObject& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(const AdObject& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoOpened(const AdObject& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoStarted(const AdObject& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(const AdObject& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoClosed(const AdObject& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoLeftApplication(const AdObject& sender, const AdEventArgs& args);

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
    // Advertising of the run.
    void takeIdentifierSettings();
    SceneAds::InterstitialHandlers interstitialHandlers();
    SceneAds::RewardedHandlers rewardedHandlers();
    void interstitialRule();
    void grantContinue();

    SceneAds ads_{intersitional, banner};
    PreferenceRead money_, record_;
    NumberText moneyText_{""};
};

}  // namespace laneshift
