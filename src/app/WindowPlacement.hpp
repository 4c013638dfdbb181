#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace laneshift {

class Settings;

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
    // Writes the four into `file` (the user's settings file), keeping its other settings. The
    // file is replaced whole by a rename, so a crash never leaves it half-written. Returns the
    // reason when it could not be written.
    std::optional<std::string> save(const std::filesystem::path& file) const;
};

}  // namespace laneshift
