#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace laneshift {

// Formats a number as the game's log lines write it ("%.7g": "1.91", "-45").
std::string formatNumber(double value);

// The game's diagnostic log and the engine's own warnings, kept apart: behaviours write only to
// the log; bad data, missing files and failing services are tagged warnings.
class Log {
public:
    // One line of the game's log, exactly as the behaviour wrote it.
    void line(std::string text);
    // One engine warning, tagged with its subsystem ("scene", "store", "audio", ...).
    void warn(std::string_view tag, std::string_view message);

    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

    // Echo the game's log on stderr (--verbose). Warnings always go to stderr unless quiet.
    void setEcho(bool echo) { echo_ = echo; }
    void setQuietWarnings(bool quiet) { quietWarnings_ = quiet; }
    // Appends every game log line to this file as well (the window's log file); nullptr for none.
    void setFile(std::FILE* file) { file_ = file; }

private:
    std::vector<std::string> lines_;
    std::vector<std::string> warnings_;
    bool echo_ = false;
    bool quietWarnings_ = false;
    std::FILE* file_ = nullptr;
};

}  // namespace laneshift
