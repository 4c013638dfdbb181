#include "platform/Settings.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Check.hpp"

namespace laneshift {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
    throw SettingsError("settings file " + file.string() + ": " + what);
}

std::string kindOf(const Json& value) {
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "true or false";
    return "a number";
}

// Reads a flat object of names to strings, numbers or booleans (comments allowed).
Json readFlatObject(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    Json json;
    try {
        json = Json::parse(text.str(), nullptr, true, true);
    } catch (const Json::parse_error& error) {
        // nlohmann's text names the line and column after an "[json.exception...] " tag.
        const std::string what = error.what();
        const auto tagEnd = what.find("] ");
        fail(file, tagEnd == std::string::npos ? what : what.substr(tagEnd + 2));
    }
    if (!json.is_object()) fail(file, "expected a JSON object of setting names to values");
    for (const auto& [name, value] : json.items())
        if (!value.is_string() && !value.is_number() && !value.is_boolean())
            fail(file, "\"" + name + "\": expected a string, a number or true/false");
    return json;
}

}  // namespace

Settings Settings::read(const std::filesystem::path& defaults) {
    Settings settings;
    settings.values_ = readFlatObject(defaults);
    return settings;
}

void Settings::overlay(const std::filesystem::path& file) {
    const Json overlay = readFlatObject(file);
    for (const auto& [name, value] : overlay.items()) {
        const auto known = values_.find(name);
        if (known == values_.end()) fail(file, "\"" + name + "\": not a known setting");
        if (kindOf(*known) != kindOf(value))
            fail(file, "\"" + name + "\": expected " + kindOf(*known) + ", like its default");
    }
    for (const auto& [name, value] : overlay.items()) values_[name] = value;
}

std::filesystem::path Settings::userFile() {
    // XDG says a relative or empty value is to be ignored.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/')
        return std::filesystem::path(configHome) / "laneshift" / "settings.json";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : ".";
    }
    return std::filesystem::path(home) / ".config" / "laneshift" / "settings.json";
}

std::string Settings::text(std::string_view name) const {
    const auto found = values_.find(name);
    LS_CHECK(found != values_.end() && found->is_string(), "not a text setting");
    return found != values_.end() && found->is_string() ? found->get<std::string>() : "";
}

double Settings::number(std::string_view name) const {
    const auto found = values_.find(name);
    LS_CHECK(found != values_.end() && found->is_number(), "not a number setting");
    return found != values_.end() && found->is_number() ? found->get<double>() : 0.0;
}

}  // namespace laneshift
