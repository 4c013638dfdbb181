/*
 * Queues ad reports as closures by due frame and logs what the game asked for and what was shown.
 * Reports enter through post and run in deliver, while record and recordShown append to the logs,
 * stamped with the current frame. Banners are held weakly, so one that is already destroyed counts
 * as not shown and is skipped when the scene ends.
 */
#include "platform/Advertising.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/ScriptedAds.hpp"
#include "platform/Settings.hpp"

namespace laneshift {

AdIdentifiers AdIdentifiers::from(const Settings& settings) {
    return {settings.text("adAppId"), settings.text("adInterstitialUnit"),
            settings.text("adBannerUnit"), settings.text("adRewardedUnit"),
            settings.text("adGameId")};
}

Advertising::Advertising(Engine& engine)
    : engine_(engine),
      first_(*this),
      second_(*this),
      backend_(std::make_unique<ScriptedAds>(*this, AdScript::forMode(AdsMode::None))) {}

Advertising::~Advertising() = default;

std::int64_t Advertising::frame() const { return engine_.time().frame(); }

namespace {
// What the first scene's creation steps call is recorded in frame 0.
std::int64_t recordedFrame(std::int64_t frame) { return std::max<std::int64_t>(0, frame); }
}  // namespace

void Advertising::post(std::int64_t frame, std::function<void()> report) {
    Pending pending{frame, sequence_++, std::move(report)};
    // Kept in due order, ties in the order posted.
    const auto at =
        std::upper_bound(pending_.begin(), pending_.end(), pending,
                         [](const Pending& a, const Pending& b) { return a.frame < b.frame; });
    // upper_bound lands after equal frames: with 3, 5, 5 queued, a new 5 goes last and a 4 goes
    // right after the 3.
    pending_.insert(at, std::move(pending));
}

void Advertising::deliver(std::int64_t frame) {
    // A report may post others for this same frame: they run in this pass.
    while (!pending_.empty() && pending_.front().frame <= frame) {
        // The report is moved out and its entry erased before the call, since a report that posts
        // inserts into pending_ and would invalidate a reference to the front entry.
        auto report = std::move(pending_.front().report);
        pending_.erase(pending_.begin());
        report();
    }
}

void Advertising::sceneEnded() {
    for (const auto& weak : sceneBanners_)
        if (auto banner = weak.lock()) banner->release();
    sceneBanners_.clear();
}

bool Advertising::bannerShown() const {
    return std::any_of(sceneBanners_.begin(), sceneBanners_.end(), [](const auto& weak) {
        auto banner = weak.lock();
        return banner && banner->shown();
    });
}

void Advertising::record(AdCall call) {
    // Overwrites any frame the caller filled in.
    call.frame = recordedFrame(frame());
    calls_.push_back(std::move(call));
}

void Advertising::recordShown(int service, std::string kind, std::string placement) {
    shown_.push_back({recordedFrame(frame()), service, std::move(kind), std::move(placement)});
}

void Advertising::trackBanner(const std::shared_ptr<BannerView>& banner) {
    sceneBanners_.push_back(banner);
}

}  // namespace laneshift
