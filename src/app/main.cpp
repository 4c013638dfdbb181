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
#include "app/ScreenshotRun.hpp"
#include "app/WindowRun.hpp"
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
        case Mode::Headless: {
            const Settings settings = readSettings(options);
            HeadlessRun headless(options.headless);
            headless.engine().ads().setIdentifiers(AdIdentifiers::from(settings));
            headless.engine().storePage().setAddress(settings.text("storePageUrl"));
            headless.play();
            return 0;
        }
        case Mode::Screenshot:
            ScreenshotRun(options, readSettings(options).text("fontPath")).play();
            return 0;
        case Mode::Window:
            WindowRun(options, readSettings(options)).play();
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
