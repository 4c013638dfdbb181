// The laneshift executable: the command line picks the mode.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/AppError.hpp"
#include "app/CommandLine.hpp"
#include "app/DataFolder.hpp"
#include "app/HeadlessRun.hpp"
#include "app/SceneCheck.hpp"
#include "app/SceneList.hpp"
#include "platform/Settings.hpp"

namespace {

using namespace laneshift;

// The defaults, then the user's file, then --settings; a mistake in any of them ends the start.
Settings readSettings(const Options& options) {
    Settings settings = Settings::read(dataFolder() / "settings.json");
    if (const auto user = Settings::userFile(); std::filesystem::exists(user))
        settings.overlay(user);
    if (!options.settings.empty()) settings.overlay(options.settings);
    return settings;
}

int run(const Options& options) {
    switch (options.mode) {
        case Mode::ListScenes:
            listScenes();
            return 0;
        case Mode::CheckScenes:
            return checkScenes(options.checkFiles);
        case Mode::Headless:
            readSettings(options);
            HeadlessRun(options.headless).play();
            return 0;
        case Mode::Window:
            readSettings(options);
            std::puts(
                "The window comes in a later version; `laneshift --headless --frames K` plays "
                "the game without one (see --help).");
            return 0;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = parseCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    try {
        return run(std::get<Options>(parsed));
    } catch (const std::exception& error) {
        // AppError, SettingsError and the like carry a message made to be read as it stands.
        std::fprintf(stderr, "laneshift: %s\n", error.what());
        return 1;
    }
}
