/*
 * Loads settings from flat JSON files and layers later ones over the defaults. The defaults fix
 * the known names and the kind of each value, so they are parsed first and each overlay is checked
 * against them. Mistakes are thrown as SettingsError, but overlayUser turns them into a warning
 * text, so a bad user file does not stop the game. The typed getters then read from the merged
 * values.
 */
#include "platform/Settings.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Check.hpp"
#include "platform/JsonReader.hpp"
#include "platform/UtcStamp.hpp"

namespace laneshift {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& what) {
    throw SettingsError("settings file " + file.string() + ": " + what);
}

// Names the kind for messages and also serves as the comparison key in overlayText. It relies on
// readFlatObject having let through only strings, booleans and numbers, so whatever is left is a
// number.
std::string kindOf(const Json& value) {
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "true or false";
    return "a number";
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file, "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text of `file` when it is a regular file; a FIFO or a device is never read (opening
// without blocking, then looking at what was opened, leaves no gap to swap it in).
std::optional<std::string> readRegular(const std::filesystem::path& file, std::string& problem) {
    // O_NONBLOCK lets the open return at once on a FIFO without a writer, where a plain read-only
    // open would wait for one.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file leaves the problem empty, which is how overlayUser tells "nothing there"
        // from "cannot be read".
        if (errno != ENOENT) problem = std::generic_category().message(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::string text;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
    } else {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        // The error text is taken here, before close can change errno.
        if (got < 0) problem = std::generic_category().message(errno);
    }
    ::close(fd);
    if (!problem.empty()) return std::nullopt;
    return text;
}

// Reads a flat object of names to strings, numbers or booleans (comments allowed).
Json readFlatObject(const std::string& text, const std::filesystem::path& file) {
    Json json;
    try {
        json = JsonReader::parse(text);
    } catch (const JsonReadError& error) {
        fail(file, (error.jsonPath.empty() ? "" : error.jsonPath + ": ") + error.what);
    }
    // Nested objects, arrays and null are refused, so {"volume": null} fails with the setting's
    // name in the message.
    if (!json.is_object()) fail(file, "expected a JSON object of setting names to values");
    for (const auto& [name, value] : json.items())
        if (!value.is_string() && !value.is_number() && !value.is_boolean())
            fail(file, "\"" + name + "\": expected a string, a number or true/false");
    return json;
}

}  // namespace

Settings Settings::read(const std::filesystem::path& defaults) {
    return parse(readText(defaults), defaults);
}

Settings Settings::parse(const std::string& text, const std::filesystem::path& file) {
    Settings settings;
    settings.values_ = readFlatObject(text, file);
    return settings;
}

void Settings::overlay(const std::filesystem::path& file) { overlayText(readText(file), file); }

void Settings::overlayText(const std::string& text, const std::filesystem::path& file) {
    const Json overlay = readFlatObject(text, file);
    // Every entry is checked before the first is stored, so a throw leaves the earlier values
    // whole; overlayUser counts on that when it goes on with the defaults. With a default of 3,
    // the value 4.5 passes as a number, while "3" is refused as a string.
    for (const auto& [name, value] : overlay.items()) {
        const auto known = values_.find(name);
        if (known == values_.end()) fail(file, "\"" + name + "\": not a known setting");
        if (kindOf(*known) != kindOf(value))
            fail(file, "\"" + name + "\": expected " + kindOf(*known) + ", like its default");
    }
    for (const auto& [name, value] : overlay.items()) values_[name] = value;
}

std::optional<std::string> Settings::overlayUser(const std::filesystem::path& file) {
    std::string problem;
    const auto text = readRegular(file, problem);
    if (!text) {
        if (problem.empty()) return std::nullopt;  // no file: nothing to overlay
        return "settings file " + file.string() + " cannot be read (" + problem +
               "); it is left alone and the defaults are used";
    }
    try {
        overlayText(*text, file);
        return std::nullopt;
    } catch (const SettingsError& error) {
        auto aside = file;
        // The += operator extends the file name itself, giving settings.json.damaged-STAMP in the
        // same folder, where / would have added a path component.
        aside += ".damaged-" + utcStamp();
        std::error_code renameError;
        // The overload with an error code does not throw, so a failed move still ends in a warning
        // that carries both problems.
        std::filesystem::rename(file, aside, renameError);
        if (renameError)
            return std::string(error.what()) + "; it cannot be moved aside (" +
                   renameError.message() + "), and the defaults are used";
        return std::string(error.what()) + "; moved it to " + aside.string() +
               " and the defaults are used";
    }
}

std::filesystem::path Settings::userFile() {
    // XDG says a relative or empty value is to be ignored.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/')
        return std::filesystem::path(configHome) / "laneshift" / "settings.json";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        // Without HOME the password database gives the home folder, and without an entry there the
        // current folder is used.
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : ".";
    }
    return std::filesystem::path(home) / ".config" / "laneshift" / "settings.json";
}

std::string Settings::text(std::string_view name) const {
    const auto found = values_.find(name);
    LS_CHECK(found != values_.end() && found->is_string(), "not a text setting");
    // The condition is tested again so that the end iterator is not dereferenced if execution goes
    // on past the check.
    return found != values_.end() && found->is_string() ? found->get<std::string>() : "";
}

double Settings::number(std::string_view name) const {
    const auto found = values_.find(name);
    LS_CHECK(found != values_.end() && found->is_number(), "not a number setting");
    // Integers count as numbers too, so a setting written as 3 is returned as 3.0.
    return found != values_.end() && found->is_number() ? found->get<double>() : 0.0;
}

}  // namespace laneshift
