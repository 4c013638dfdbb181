/*
 * Turns a parsed command line into a process exit status. runMain() hands the options to the
 * caller's function, and runWithoutDisplay() can serve such a function by handling the modes that
 * end without a window. An empty result from it tells the caller to carry on with its own display.
 */
#include "app/RunModes.hpp"

#include <cstdio>
#include <exception>

#include "app/DataFolder.hpp"
#include "app/HeadlessRun.hpp"
#include "app/RunSummary.hpp"
#include "app/SceneCheck.hpp"
#include "app/SceneList.hpp"
#include "app/StartUp.hpp"

namespace laneshift {

std::optional<int> runWithoutDisplay(const Options& options) {
    switch (options.mode) {
        case Mode::ListScenes:
            listScenes(catalogueFile(options.headless.catalogue));
            return 0;
        case Mode::CheckScenes:
            return checkScenes(options.checkFiles, catalogueFile(options.headless.catalogue));
        case Mode::Headless:
            HeadlessRun(options.headless, readSettings(options.settings)).play();
            return 0;
        case Mode::BalanceSummary: {
            RunSummary summary;
            summary.read(options.records);
            std::puts(summary.summary().dump(1).c_str());
            return 0;
        }
        // Named rather than left to a default label, so that a compiler that checks enum switches
        // can point out a new mode.
        case Mode::Screenshot:
        case Mode::Window:
            break;
    }
    return std::nullopt;
}

int runMain(int argc, char** argv, int (*run)(const Options&)) {
    const auto parsed = parseCommandLine(argc, argv);
    // The parser gives either options or a status; a status ends the program here without calling
    // `run`.
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    try {
        return run(std::get<Options>(parsed));
    } catch (const std::exception& error) {
        // AppError, SettingsError and the like carry a message made to be read as it stands.
        std::fprintf(stderr, "laneshift: %s\n", error.what());
        return 1;
    }
}

}  // namespace laneshift
