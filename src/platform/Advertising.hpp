#pragma once

// src/platform/Advertising.hpp: the engine's advertising, `engine.ads()`: the two services
// (src/platform/FirstAdService.hpp, src/platform/SecondAdService.hpp), the identifiers the game
// passes to them (settings), what answers them (scripted or demo), and the record of every call
// and every advertisement shown, for the report.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdBackend.hpp"
#include "platform/FirstAdService.hpp"
#include "platform/SecondAdService.hpp"

namespace laneshift {

class Engine;
class Settings;

// The five advertising identifiers: settings, passed through as the game calls the services.
struct AdIdentifiers {
    std::string appId;             // the first service's app ("adAppId")
    std::string interstitialUnit;  // "adInterstitialUnit"
    std::string bannerUnit;        // "adBannerUnit"
    std::string rewardedUnit;      // "adRewardedUnit"
    std::string gameId;            // the second service's game ("adGameId")

    static AdIdentifiers from(const Settings& settings);
};

// One call the game made to a service. Fields that do not apply stay empty.
struct AdCall {
    std::int64_t frame = 0;
    int service = 1;
    std::string op;                // "init", "load", "show", "destroy", "attach", "detach"
    std::string kind;              // "app" (init), "interstitial", "banner", "rewarded"
    std::string unit;              // the app, ad unit or game identifier
    std::string event;             // attach and detach: "loaded", "closed", ...
    std::string placement;         // the second service's shows
    std::optional<bool> testMode;  // the second service's init
};

// One advertisement shown to the player (a banner when it appears).
struct AdShown {
    std::int64_t frame = 0;
    int service = 1;
    std::string kind;
    std::string placement;  // the ad unit (first service) or placement (second)
};

class Advertising {
public:
    explicit Advertising(Engine& engine);
    ~Advertising();

    FirstAdService& first() { return first_; }
    SecondAdService& second() { return second_; }
    const AdIdentifiers& identifiers() const { return identifiers_; }
    void setIdentifiers(AdIdentifiers identifiers) { identifiers_ = std::move(identifiers); }

    // Replaces what answers the services (the engine starts with the scripted `none`).
    void useBackend(std::unique_ptr<AdBackend> backend) { backend_ = std::move(backend); }
    AdBackend& backend() { return *backend_; }

    // Runs `report` at the start of frame `frame` (the current one, when it is being delivered).
    void post(std::int64_t frame, std::function<void()> report);
    // The frame's first phase: every report due by `frame`, in the order posted.
    void deliver(std::int64_t frame);
    // The scene in play has ended: its banners are released.
    void sceneEnded();
    // A banner of the scene in play has loaded and shows.
    bool bannerShown() const;

    const std::vector<AdCall>& calls() const { return calls_; }
    const std::vector<AdShown>& shown() const { return shown_; }

    // --- for the services ---
    Engine& engine() { return engine_; }
    // The frame being played (-1 before the first).
    std::int64_t frame() const;
    void record(AdCall call);
    void recordShown(int service, std::string kind, std::string placement);
    void trackBanner(const std::shared_ptr<BannerView>& banner);

private:
    struct Pending {
        std::int64_t frame;
        std::uint64_t sequence;
        std::function<void()> report;
    };

    Engine& engine_;
    FirstAdService first_;
    SecondAdService second_;
    AdIdentifiers identifiers_;
    std::unique_ptr<AdBackend> backend_;
    std::vector<Pending> pending_;
    std::uint64_t sequence_ = 0;
    std::vector<std::weak_ptr<BannerView>> sceneBanners_;
    std::vector<AdCall> calls_;
    std::vector<AdShown> shown_;
};

}  // namespace laneshift
