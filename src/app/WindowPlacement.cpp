/*
 * Carries the window's size and place from the settings to the displays at hand and back to the
 * settings file. from() bounds the numbers, fitTo() shrinks and moves the window onto one display,
 * and save() merges the four values into what the file holds at that moment. Problems come back as
 * optional strings for the caller to report.
 */
#include "app/WindowPlacement.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/FieldCodec.hpp"
#include "platform/Settings.hpp"

namespace laneshift {

namespace {

// Far beyond any desktop, and well inside an int.
constexpr double kFarthest = 1e6;

int whole(const Settings& settings, const char* name) {
    // The clamp comes before the rounding, because lround gives no defined result for a value that
    // a long cannot hold.
    return static_cast<int>(std::lround(std::clamp(settings.number(name), -kFarthest, kFarthest)));
}

bool holds(const ScreenRect& display, int x, int y) {
    // The far edges are outside: with two 1920-wide displays side by side, x = 1919 is on the
    // first and 1920 on the second.
    return x >= display.x && x < display.x + display.width && y >= display.y &&
           y < display.y + display.height;
}

// `at` moved so that `length` from it lies within [start, start + room).
int inside(int at, int length, int start, int room) {
    if (at == WindowPlacement::kCentred) return at;
    // `length` must not exceed `room`, or the clamp's bounds would cross, which is undefined;
    // fitTo() shrinks the size first for this reason.
    return std::clamp(at, start, start + room - length);
}

std::string describe(const WindowPlacement& p) {
    const auto place = [](int at) {
        return at == WindowPlacement::kCentred ? std::string("centred") : std::to_string(at);
    };
    return std::to_string(p.width) + " x " + std::to_string(p.height) + " at " + place(p.x) + ", " +
           place(p.y);
}

}  // namespace

WindowPlacement WindowPlacement::from(const Settings& settings) {
    WindowPlacement placement;
    placement.width = std::max(whole(settings, "windowWidth"), 64);
    placement.height = std::max(whole(settings, "windowHeight"), 64);
    placement.x = whole(settings, "windowX");
    placement.y = whole(settings, "windowY");
    return placement;
}

std::optional<std::string> WindowPlacement::fitTo(const std::vector<ScreenRect>& displays) {
    if (displays.empty()) return std::nullopt;
    auto display = std::find_if(displays.begin(), displays.end(),
                                [this](const ScreenRect& d) { return holds(d, x, y); });
    if (display == displays.end()) display = displays.begin();
    const WindowPlacement before = *this;
    // On a 1920 x 1080 display at 0, 0, a 540 x 960 window saved at 1700, 300 keeps its size and
    // moves to 1380, 120.
    width = std::min(width, display->width);
    height = std::min(height, display->height);
    x = inside(x, width, display->x, display->width);
    y = inside(y, height, display->y, display->height);
    if (width == before.width && height == before.height && x == before.x && y == before.y)
        return std::nullopt;
    return "the window's saved size and place (" + describe(before) + ") do not fit the display (" +
           std::to_string(display->width) + " x " + std::to_string(display->height) + " at " +
           std::to_string(display->x) + ", " + std::to_string(display->y) + "): using " +
           describe(*this);
}

std::optional<std::string> WindowPlacement::save(const std::filesystem::path& file) const {
    Json settings = Json::object();
    if (std::ifstream in{file, std::ios::binary}) {
        std::stringstream text;
        text << in.rdbuf();
        // The file was read at start-up; one that is broken now is left alone.
        settings = Json::parse(text.str(), nullptr, false, true);
        // The parse throws nothing: broken text yields a discarded value, which is no object
        // either.
        if (!settings.is_object()) return "it is not a JSON object of settings";
    }
    settings["windowWidth"] = width;
    settings["windowHeight"] = height;
    settings["windowX"] = x;
    settings["windowY"] = y;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The partial file lies in the same folder, so the rename stays within one file system.
    auto partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << settings.dump(2) << '\n';
        // This also catches a file that never opened, for instance because its folder could not be
        // made. The block then closes the stream before the rename.
        if (!out.flush()) return "it cannot be written";
    }
    std::filesystem::rename(partial, file, error);
    if (error) return error.message();
    return std::nullopt;
}

}  // namespace laneshift
