/*
 * Keeps log lines and warnings in memory and copies them to stderr or a file as the settings ask.
 * Printing comes first, since storing moves the text away.
 */
#include "platform/Log.hpp"

#include <cstdio>

namespace laneshift {

std::string formatNumber(double value) {
    // Seven digits with sign and exponent, as in "-1.234567e-308", fit easily.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", value);
    return buffer;
}

void Log::line(std::string text) {
    if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
    if (file_) std::fprintf(file_, "%s\n", text.c_str());
    lines_.push_back(std::move(text));
}

void Log::warn(std::string_view tag, std::string_view message) {
    std::string text = "[";
    text.append(tag).append("] ").append(message);
    if (!quietWarnings_) std::fprintf(stderr, "warning: %s\n", text.c_str());
    warnings_.push_back(std::move(text));
}

}  // namespace laneshift
