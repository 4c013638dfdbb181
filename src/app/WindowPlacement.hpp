#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace laneshift {

class Settings;

// A rectangle of the desktop in screen points: a display's usable area.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window's size in screen points and its place on the desktop, kept in the user's settings
// file between launches.
struct WindowPlacement {
    static constexpr int kCentred = -1;

    int width = 540;
    int height = 960;
    int x = kCentred;
    int y = kCentred;

    // From "windowWidth", "windowHeight", "windowX" and "windowY".
    static WindowPlacement from(const Settings& settings);
    // Keeps the window on the display that holds its top-left corner (the first display when
    // none does): no larger than it and wholly inside it; a centred window stays centred.
    // Returns what was changed, for a warning; nothing when it fitted.
    std::optional<std::string> fitTo(const std::vector<ScreenRect>& displays);
    // Writes the four into `file` (the user's settings file), keeping its other settings. The
    // file is replaced whole by a rename, so a crash never leaves it half-written. Returns the
    // reason when it could not be written.
    std::optional<std::string> save(const std::filesystem::path& file) const;
};

}  // namespace laneshift
