/*
 * Paints the demo advertisements in reference units that count up from the bottom of the screen,
 * and turns pointer releases into presses on their buttons. Painting and hit testing both take
 * their rectangles from buttonRect, so a button is pressed exactly where it is drawn. Events are
 * converted from window to reference units before the test.
 */
#include "app/AdView.hpp"

#include <string>

#include "app/UiArea.hpp"
#include "platform/DemoAds.hpp"

namespace laneshift {

namespace {

constexpr float kBannerHeight = 150;
constexpr Vec2 kButtonSize{360, 140};
constexpr float kButtonBottom = 160;
constexpr Color kBackdrop{0.06f, 0.07f, 0.1f, 0.97f};
constexpr Color kButtonColor{0.2f, 0.45f, 0.85f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Atlas keys of the advertising's texts, below the debug overlay's.
constexpr std::uint64_t key(std::uint64_t n) { return UiPainter::kFrontEndKeys - 1 - n; }

// Spaces the buttons so that the gaps between them and at both edges are equal. On a width of
// 1080, two buttons leave (1080 - 720) / 3 = 120, so they start at 120 and 600; three leave no gap
// and four would overlap.
Rect buttonRect(std::size_t index, std::size_t count) {
    const float gap =
        (kScreenWidth - kButtonSize.x * static_cast<float>(count)) / static_cast<float>(count + 1);
    const float left = gap + (gap + kButtonSize.x) * static_cast<float>(index);
    return {{left, kButtonBottom}, {left + kButtonSize.x, kButtonBottom + kButtonSize.y}};
}

std::string kindLine(const AdOverlay& overlay) {
    const std::string what = overlay.kind == kRewarded ? "Rewarded video" : "Interstitial";
    return what + " - service " + std::to_string(overlay.service);
}

void addOverlay(UiPainter& painter, const AdOverlay& overlay) {
    const Rect screen{{0, 0}, {kScreenWidth, kScreenHeight}};
    painter.addPanel(screen, kBackdrop);
    painter.addLines({{60, 1000}, {1020, 1200}}, overlay.words, 96, kWhite, TextAlignment::Center,
                     key(0));
    painter.addLines({{60, 880}, {1020, 980}}, kindLine(overlay), 44, {0.7f, 0.75f, 0.85f, 1},
                     TextAlignment::Center, key(1));
    painter.addLines({{840, 1720}, {1040, 1880}}, std::to_string(overlay.secondsLeft), 72, kWhite,
                     TextAlignment::Right, key(2));
    for (std::size_t i = 0; i < overlay.buttons.size(); ++i) {
        const Rect rect = buttonRect(i, overlay.buttons.size());
        painter.addPanel(rect, kButtonColor);
        // Button keys start at 4 because 0 to 2 belong to the overlay's texts and 3 to the
        // banner's.
        painter.addLines(rect, overlay.buttons[i].label, 56, kWhite, TextAlignment::Center,
                         key(4 + i));
    }
}

}  // namespace

void addAds(UiPainter& painter, const DemoAds& ads) {
    if (ads.bannerShown()) {
        const Rect strip{{0, 0}, {kScreenWidth, kBannerHeight}};
        painter.addPanel(strip, {0.95f, 0.95f, 0.92f, 1});
        painter.addLines(strip, DemoAds::kBannerWords, 48, {0.15f, 0.15f, 0.2f, 1},
                         TextAlignment::Center, key(3));
    }
    // Painted after the banner so that the full-screen backdrop covers it.
    if (ads.overlay()) addOverlay(painter, *ads.overlay());
}

bool routeToAd(DemoAds& ads, const SDL_Event& event, glm::ivec2 windowSize) {
    const auto& overlay = ads.overlay();
    if (!overlay) return false;
    Vec2 at;
    if (event.type == SDL_MOUSEBUTTONUP && event.button.which != SDL_TOUCH_MOUSEID) {
        at = UiArea::toReference(
            {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, windowSize);
    } else if (event.type == SDL_FINGERUP) {
        // SDL gives finger positions as fractions of the window, so they are scaled to window
        // coordinates first.
        at = UiArea::toReference({event.tfinger.x * static_cast<float>(windowSize.x),
                                  event.tfinger.y * static_cast<float>(windowSize.y)},
                                 windowSize);
    } else {
        // A mouse release that SDL made from a touch ends up here: it is taken without a press,
        // since the finger event already did the pressing.
        const bool pointer = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEMOTION ||
                             event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION ||
                             event.type == SDL_MOUSEBUTTONUP || event.type == SDL_KEYDOWN;
        return pointer;
    }
    for (std::size_t i = 0; i < overlay->buttons.size(); ++i)
        if (buttonRect(i, overlay->buttons.size()).contains(at)) {
            ads.press(i);
            break;
        }
    // A release beside the buttons is taken too, so it does not reach the game underneath.
    return true;
}

}  // namespace laneshift
