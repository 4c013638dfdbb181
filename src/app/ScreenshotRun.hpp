#pragma once

#include <cstdint>
#include <string>

#include "app/CommandLine.hpp"
#include "platform/Settings.hpp"

namespace laneshift {

// `--screenshot`: the headless run on its simulated clock, then its last frame drawn by the real
// renderer into an offscreen target on Mesa's surfaceless EGL (no display and no GPU needed) and
// written as a PNG.
class ScreenshotRun {
public:
    ScreenshotRun(const Options& options, const Settings& settings);

    // Plays the frames and writes the file; throws AppError.
    void play();

private:
    const Options& options_;
    const Settings& settings_;
};

// Writes RGBA pixels, top row first, as a PNG; throws AppError when the file cannot be written.
void writePng(const std::string& file, int width, int height, const std::uint8_t* rgba);

}  // namespace laneshift
