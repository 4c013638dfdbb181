/*
 * Turns calls on advertisement objects into backend requests, and the backend's answers into flags
 * and events. A load or show is recorded first, then checked against the object's flags where it
 * has such a check, and only then sent with a callback. A Loaded answer sets the flag that a later
 * show() uses up. Interstitial and banner callbacks hold weak pointers, while the rewarded video,
 * which the service owns, is captured directly.
 */
#include "platform/FirstAdService.hpp"

#include "platform/Advertising.hpp"

namespace laneshift {

namespace {

AdCall call(const char* op, const AdObject& ad) {
    AdCall out;
    out.op = op;
    out.kind = ad.kind();
    out.unit = ad.unit();
    return out;
}

// Collects the handlers of several events into one audience when the request is made. A handler
// attached to onAdLoaded after loadAd() has returned therefore misses that answer and hears only
// those of later loads.
AdAudience audienceOf(std::initializer_list<const AdEvent*> events) {
    AdAudience audience;
    for (const AdEvent* event : events) event->addAudience(audience);
    return audience;
}

}  // namespace

InterstitialAd::InterstitialAd(Advertising& ads, std::string unit)
    : AdObject(kInterstitial, std::move(unit)),
      onAdLoaded(ads, *this, "loaded"),
      onAdOpening(ads, *this, "opening"),
      onAdClosed(ads, *this, "closed"),
      ads_(ads) {}

void InterstitialAd::loadAd(const AdRequest&) {
    // Recorded before the check, so a call on a destroyed interstitial still appears in the record
    // though nothing is requested.
    ads_.record(call("load", *this));
    if (destroyed_) return;
    const AdAudience audience = audienceOf({&onAdLoaded});
    // The game may drop the interstitial before the answer: the answer then reaches nothing.
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    ads_.backend().load({1, kind(), unit(), [self, audience](AdReport report) {
                             auto ad = self.lock();
                             // destroyed_ is tested again because destroy() may come between
                             // request and answer. A failed load ends here too, with no event.
                             if (!ad || ad->destroyed_ || report != AdReport::Loaded) return;
                             // Set before the event is raised, so a handler can call show()
                             // straight away.
                             ad->loaded_ = true;
                             ad->onAdLoaded.raise(audience, {});
                         }});
}

void InterstitialAd::show() {
    ads_.record(call("show", *this));
    if (!loaded_ || destroyed_) return;
    // One load allows one show. Load, show, show makes three recorded calls but a single
    // recordShown, since the second show() stops at the check above.
    loaded_ = false;
    ads_.recordShown(1, kind(), unit());
    const AdAudience audience = audienceOf({&onAdOpening, &onAdClosed});
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    ads_.backend().show({1, kind(), unit(), [self, audience](AdReport report) {
                             auto ad = self.lock();
                             if (!ad || ad->destroyed_) return;
                             // The same callback serves both reports, so opening and closed reach
                             // the audience fixed at show().
                             if (report == AdReport::Opening) ad->onAdOpening.raise(audience, {});
                             if (report == AdReport::Closed) ad->onAdClosed.raise(audience, {});
                         }});
}

void InterstitialAd::destroy() {
    ads_.record(call("destroy", *this));
    destroyed_ = true;
    loaded_ = false;
}

BannerView::BannerView(Advertising& ads, std::string unit, AdSize size, AdPosition position)
    : AdObject(kBanner, std::move(unit)), ads_(ads), size_(size), position_(position) {}

void BannerView::loadAd(const AdRequest&) {
    ads_.record(call("load", *this));
    if (destroyed_) return;
    std::weak_ptr<BannerView> self = weak_from_this();
    Advertising& ads = ads_;
    ads_.backend().load({1, kind(), unit(), [self, &ads](AdReport report) {
                             auto ad = self.lock();
                             // release() sets destroyed_ as well, so a late answer cannot show a
                             // banner whose scene has ended.
                             if (!ad || ad->destroyed_ || report != AdReport::Loaded) return;
                             ad->loaded_ = true;
                             // A banner has no show(), so it counts as shown on loading, once for
                             // each Loaded answer.
                             ads.recordShown(1, ad->kind(), ad->unit());
                         }});
}

void BannerView::destroy() {
    ads_.record(call("destroy", *this));
    // loaded_ keeps its value, because shown() tests both flags.
    destroyed_ = true;
}

RewardBasedVideoAd::RewardBasedVideoAd(Advertising& ads)
    : AdObject(kRewarded, ""),
      onAdLoaded(ads, *this, "loaded"),
      onAdFailedToLoad(ads, *this, "failedToLoad"),
      onAdOpening(ads, *this, "opening"),
      onAdStarted(ads, *this, "started"),
      onAdRewarded(ads, *this, "rewarded"),
      onAdClosed(ads, *this, "closed"),
      onAdLeavingApplication(ads, *this, "leavingApplication"),
      ads_(ads) {}

void RewardBasedVideoAd::loadAd(const AdRequest&, const std::string& unitId) {
    // Must precede the record, which copies the unit. A later show() reports the unit of the
    // latest loadAd(), even if an earlier load was the one that succeeded.
    setUnit(unitId);
    ads_.record(call("load", *this));
    const AdAudience audience = audienceOf({&onAdLoaded, &onAdFailedToLoad});
    // The object lives as long as the engine, and so does every pending answer.
    ads_.backend().load({1, kind(), unit(), [this, audience](AdReport report) {
                             if (report == AdReport::Loaded) {
                                 loaded_ = true;
                                 onAdLoaded.raise(audience, {});
                             } else if (report == AdReport::FailedToLoad) {
                                 // loaded_ is left alone, so a video from an earlier successful
                                 // load can still be shown.
                                 onAdFailedToLoad.raise(audience, {"No fill", "", 0});
                             }
                         }});
}

void RewardBasedVideoAd::show() {
    ads_.record(call("show", *this));
    if (!loaded_) return;
    loaded_ = false;
    ads_.recordShown(1, kind(), unit());
    const AdAudience audience = audienceOf(
        {&onAdOpening, &onAdStarted, &onAdRewarded, &onAdClosed, &onAdLeavingApplication});
    ads_.backend().show({1, kind(), unit(), [this, audience](AdReport report) {
                             switch (report) {
                                 case AdReport::Opening:
                                     return onAdOpening.raise(audience, {});
                                 case AdReport::Started:
                                     return onAdStarted.raise(audience, {});
                                 case AdReport::Rewarded:
                                     return onAdRewarded.raise(audience, {"", "continue", 1});
                                 case AdReport::Closed:
                                     return onAdClosed.raise(audience, {});
                                 case AdReport::LeftApplication:
                                     return onAdLeavingApplication.raise(audience, {});
                                 default:
                                     return;
                             }
                         }});
}

FirstAdService::FirstAdService(Advertising& ads)
    : ads_(ads), rewardBasedVideo_(std::make_unique<RewardBasedVideoAd>(ads)) {}

// Only records the call. There is no advertisement object to describe, so the entry is filled in
// by hand.
void FirstAdService::initialize(const std::string& appId) {
    AdCall call;
    call.op = "init";
    call.kind = "app";
    call.unit = appId;
    ads_.record(std::move(call));
}

std::shared_ptr<InterstitialAd> FirstAdService::createInterstitial(const std::string& unitId) {
    // Shared ownership is required: without it weak_from_this() is empty and every answer would be
    // dropped.
    return std::make_shared<InterstitialAd>(ads_, unitId);
}

std::shared_ptr<BannerView> FirstAdService::createBanner(const std::string& unitId, AdSize size,
                                                         AdPosition position) {
    auto banner = std::make_shared<BannerView>(ads_, unitId, size, position);
    ads_.trackBanner(banner);
    return banner;
}

}  // namespace laneshift
