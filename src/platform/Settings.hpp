#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/FieldCodec.hpp"

namespace laneshift {

// A mistake in a settings file: the file, the place or setting, and what is wrong.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's settings, a flat JSON object of names to values. The defaults file names every
// setting; later files overlay it, each value keeping the kind of its default.
class Settings {
public:
    // Reads the defaults; throws SettingsError.
    static Settings read(const std::filesystem::path& defaults);
    // The same from text; `file` names it in messages.
    static Settings parse(const std::string& text, const std::filesystem::path& file);
    // Overlays the values in `file`; throws SettingsError for an unreadable or malformed file, an
    // unknown setting or a value of another kind than its default.
    void overlay(const std::filesystem::path& file);
    // The same from text; `file` names it in messages.
    void overlayText(const std::string& text, const std::filesystem::path& file);
    // Overlays the user's file, which the game writes itself. One that holds no valid settings
    // is moved aside (to FILE.damaged-STAMP) and the values so far stay; something else than a
    // regular file there is left alone and not opened. Returns the warning to give, if any.
    std::optional<std::string> overlayUser(const std::filesystem::path& file);
    // The user's file: $XDG_CONFIG_HOME/laneshift/settings.json (~/.config when unset).
    static std::filesystem::path userFile();

    // The text setting `name` ("storePageUrl"); naming an unknown or non-text setting is a
    // programming error.
    std::string text(std::string_view name) const;
    // The number setting `name` ("adDemoLoadSeconds"); likewise for an unknown or non-number one.
    double number(std::string_view name) const;

private:
    Json values_ = Json::object();
};

}  // namespace laneshift
