// The laneshift executable: the command line picks the mode.
#include "app/RunModes.hpp"
#include "app/ScreenshotRun.hpp"
#include "app/StartUp.hpp"
#include "app/WindowRun.hpp"

namespace {

using namespace laneshift;

int run(const Options& options) {
    // A status here, zero included, ends the run before any display is opened: the test asks
    // whether there is a status, not whether it is nonzero.
    if (const auto status = runWithoutDisplay(options)) return *status;
    if (options.mode == Mode::Screenshot)
        ScreenshotRun(options, readSettings(options.settings)).play();
    else
        WindowRun(options, readSettings(options.settings)).play();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return laneshift::runMain(argc, argv, run); }
