#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace laneshift {

// What the executable was asked to do.
enum class Mode { Window, Headless, ListScenes, CheckScenes, Screenshot, BalanceSummary };

// The options of a headless run.
struct HeadlessOptions {
    int scene = 0;
    std::optional<std::int64_t> frames;  // exactly one of frames and seconds
    std::optional<double> seconds;
    std::optional<double> fps;  // otherwise the target frame rate, read every frame
    std::uint32_t seed = 0;
    std::string prefs;  // the SQLite store's file; "" for an in-memory store
    std::vector<std::pair<std::string, std::int32_t>> sets;
    std::string input;
    std::string record;
    bool report = false;
    std::vector<std::int64_t> reportAt;
    std::string catalogue;     // "" for scenes/catalogue.json
    std::string ads = "none";  // what the scripted advertising answers (--ads MODE)
    bool bot = false;          // the autopilot plays the run
    bool balance = false;      // the report's `runs`: each run's life, death and walls
    bool verbose = false;
};

// A screenshot: the headless clock with the real renderer, the last frame written as a PNG.
struct ScreenshotOptions {
    std::string file;
    int width = 540;  // pixels
    int height = 960;
};

// The parsed command line.
struct Options {
    Mode mode = Mode::Window;
    HeadlessOptions headless;  // also the screenshot's scene, frames, input and catalogue
    ScreenshotOptions screenshot;
    std::string settings;                 // --settings FILE, overlaid last
    std::vector<std::string> checkFiles;  // --check-scenes FILE...; none: the catalogue's
    std::string records;                  // --balance-summary FILE: the balance report's runs
};

// Parses the command line; an exit status instead when it was --help or a mistake, whose message
// is already on stderr.
std::variant<Options, int> parseCommandLine(int argc, const char* const* argv);

}  // namespace laneshift
