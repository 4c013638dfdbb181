#pragma once

// src/platform/FirstAdService.hpp: the first advertising service, as the game calls it: app
// initialisation, interstitials and banners with their events, and one rewarded-video object
// shared by the whole app. Every event is delivered on the main thread at the start of a frame
// (src/platform/Advertising.hpp), to the handlers attached when the load was requested or the
// advertisement shown, and never to a handler whose component has gone.
//
//   engine().ads().first().initialize(appId);
//   intersitional = engine().ads().first().createInterstitial(intersitionalId);
//   intersitional->loadAd(AdRequest{});
//   intersitional->onAdClosed.attach(AdEventHandler::of(*this, &Triggers::HandleOnAdClosed));

#include <memory>
#include <string>
#include <vector>

#include "platform/AdEvent.hpp"
#include "platform/FieldCodec.hpp"

namespace laneshift {

class Advertising;

// A load request. The game sets nothing on it.
struct AdRequest {};

// Banner sizes the game asks for.
enum class AdSize { Banner };
// Where a banner sits on the screen.
enum class AdPosition { Bottom };

// A full-screen advertisement shown between runs. Events: loaded, opening, closed.
class InterstitialAd : public AdObject, public std::enable_shared_from_this<InterstitialAd> {
public:
    InterstitialAd(Advertising& ads, std::string unit);

    AdEvent onAdLoaded;
    AdEvent onAdOpening;
    AdEvent onAdClosed;

    void loadAd(const AdRequest& request);
    // A load has succeeded and the advertisement was not shown since.
    bool isLoaded() const { return loaded_; }
    void show();
    // No event reaches this interstitial's handlers afterwards.
    void destroy();
    bool destroyed() const { return destroyed_; }

private:
    Advertising& ads_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

// A strip at the edge of the screen, shown once it has loaded, until destroyed or until the
// scene that created it ends (the service then releases it).
class BannerView : public AdObject, public std::enable_shared_from_this<BannerView> {
public:
    BannerView(Advertising& ads, std::string unit, AdSize size, AdPosition position);

    void loadAd(const AdRequest& request);
    void destroy();
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // Loaded, and neither destroyed nor released.
    bool shown() const { return loaded_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
    // The scene that created it has ended (not a call of the game's).
    void release() { destroyed_ = true; }

private:
    Advertising& ads_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

// The app's one rewarded video. Events: loaded, failed to load, opening, started, rewarded,
// closed, leaving the application.
class RewardBasedVideoAd : public AdObject {
public:
    explicit RewardBasedVideoAd(Advertising& ads);

    AdEvent onAdLoaded;
    AdEvent onAdFailedToLoad;
    AdEvent onAdOpening;
    AdEvent onAdStarted;
    AdEvent onAdRewarded;
    AdEvent onAdClosed;
    AdEvent onAdLeavingApplication;

    void loadAd(const AdRequest& request, const std::string& unitId);
    // A video has loaded and was not shown since.
    bool isLoaded() const { return loaded_; }
    void show();

private:
    Advertising& ads_;
    bool loaded_ = false;
};

// The first service's entry points.
class FirstAdService {
public:
    explicit FirstAdService(Advertising& ads);

    void initialize(const std::string& appId);
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId);
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position);
    // The one rewarded-video object; it lives as long as the engine.
    RewardBasedVideoAd& rewardBasedVideo() { return *rewardBasedVideo_; }

private:
    Advertising& ads_;
    std::unique_ptr<RewardBasedVideoAd> rewardBasedVideo_;
};

// Advertisements in a component's fields: reported, never read from a scene file.
template <>
struct FieldCodec<std::shared_ptr<InterstitialAd>> {
    static constexpr bool isReference = false;
    static void read(std::shared_ptr<InterstitialAd>&, const Json&, FieldReader& reader) {
        reader.fail("nothing: an interstitial is made at run time");
    }
    static Json write(const std::shared_ptr<InterstitialAd>& ad, FieldWriter&) {
        if (!ad) return nullptr;
        return {{"unit", ad->unit()}, {"loaded", ad->isLoaded()}, {"destroyed", ad->destroyed()}};
    }
};

template <>
struct FieldCodec<std::shared_ptr<BannerView>> {
    static constexpr bool isReference = false;
    static void read(std::shared_ptr<BannerView>&, const Json&, FieldReader& reader) {
        reader.fail("nothing: a banner is made at run time");
    }
    static Json write(const std::shared_ptr<BannerView>& ad, FieldWriter&) {
        if (!ad) return nullptr;
        return {{"unit", ad->unit()}, {"shown", ad->shown()}, {"destroyed", ad->destroyed()}};
    }
};

template <>
struct FieldCodec<RewardBasedVideoAd*> {
    static constexpr bool isReference = false;
    static void read(RewardBasedVideoAd*&, const Json&, FieldReader& reader) {
        reader.fail("nothing: the rewarded video belongs to the service");
    }
    static Json write(RewardBasedVideoAd* const& ad, FieldWriter&) {
        if (!ad) return nullptr;
        return {{"unit", ad->unit()}, {"loaded", ad->isLoaded()}};
    }
};

}  // namespace laneshift
