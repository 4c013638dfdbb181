/*
 * Drives the first service's advertisements through references to the owner's pointers, so
 * whatever is created here shows up in the owner's fields at once. The handlers are stored when
 * attached, and detaching passes the same stored copies. An interstitial must be requested before
 * it is shown, destroyed or detached, and the rewarded video attached before it is requested,
 * shown or detached; leave accepts that no interstitial was made.
 */
#include "ads/SceneAds.hpp"

namespace laneshift {

void SceneAds::takeSettings(const AdIdentifiers& settings, std::string& appId,
                            std::string& interstitialUnit, std::string& bannerUnit) {
    if (interstitialUnit.empty()) interstitialUnit = settings.interstitialUnit;
    if (appId.empty()) appId = settings.appId;
    if (bannerUnit.empty()) bannerUnit = settings.bannerUnit;
}

void SceneAds::requestInterstitial(FirstAdService& service, const std::string& unit,
                                   const InterstitialHandlers& handlers) {
    interstitial_ = service.createInterstitial(unit);
    interstitial_->loadAd(AdRequestBuild());
    interstitialHandlers_ = handlers;
    changeInterstitial(&AdEvent::attach);
}

void SceneAds::requestBanner(FirstAdService& service, const std::string& unit) {
    banner_ = service.createBanner(unit, AdSize::Banner, AdPosition::Bottom);
    banner_->loadAd(AdRequestBannerBuild());
}

bool SceneAds::showInterstitial() {
    if (!interstitial_->isLoaded()) return false;
    interstitial_->show();
    return true;
}

void SceneAds::destroyInterstitial() { interstitial_->destroy(); }

void SceneAds::destroyBanner() {
    if (banner_) banner_->destroy();
}

void SceneAds::detachInterstitial() { changeInterstitial(&AdEvent::detach); }

void SceneAds::leave() {
    if (!interstitial_) return;  // never created: the owner's object was never active
    // The handlers are still attached during destroy, so an event it raised would reach the owner.
    interstitial_->destroy();
    detachInterstitial();
}

RewardBasedVideoAd& SceneAds::attachRewarded(FirstAdService& service,
                                             const RewardedHandlers& handlers) {
    video_ = &service.rewardBasedVideo();
    rewardedHandlers_ = handlers;
    changeRewarded(&AdEvent::attach);
    return *video_;
}

void SceneAds::requestRewarded(const std::string& unit) { video_->loadAd(AdRequestBuild(), unit); }

bool SceneAds::showRewarded(Time& time) {
    if (!video_->isLoaded()) return false;
    // Time stops only once a video is ready, so a refused show leaves the game running. This class
    // does not set the scale back.
    time.setScale(0);
    video_->show();
    return true;
}

void SceneAds::detachRewarded() { changeRewarded(&AdEvent::detach); }

// The change is AdEvent::attach or AdEvent::detach, so one list of events serves both directions
// and they cannot drift apart.
void SceneAds::changeInterstitial(Change change) {
    const InterstitialHandlers& h = interstitialHandlers_;
    (interstitial_->onAdLoaded.*change)(h.loaded);
    (interstitial_->onAdOpening.*change)(h.opening);
    (interstitial_->onAdClosed.*change)(h.closed);
}

void SceneAds::changeRewarded(Change change) {
    const RewardedHandlers& h = rewardedHandlers_;
    (video_->onAdLoaded.*change)(h.loaded);
    (video_->onAdFailedToLoad.*change)(h.failedToLoad);
    (video_->onAdOpening.*change)(h.opening);
    (video_->onAdStarted.*change)(h.started);
    (video_->onAdRewarded.*change)(h.rewarded);
    (video_->onAdClosed.*change)(h.closed);
    (video_->onAdLeavingApplication.*change)(h.leftApplication);
}

}  // namespace laneshift
