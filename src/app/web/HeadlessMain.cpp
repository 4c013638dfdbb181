// The headless runner under node: the native executable's modes that need no display.
#include <cstdio>
#include <exception>

#include "app/CommandLine.hpp"
#include "app/DataFolder.hpp"
#include "app/HeadlessRun.hpp"
#include "app/SceneCheck.hpp"
#include "app/SceneList.hpp"
#include "app/StartUp.hpp"

namespace {

using namespace laneshift;

int run(const Options& options) {
    switch (options.mode) {
        case Mode::ListScenes:
            listScenes(catalogueFile(options.headless.catalogue));
            return 0;
        case Mode::CheckScenes:
            return checkScenes(options.checkFiles, catalogueFile(options.headless.catalogue));
        case Mode::Headless:
            HeadlessRun(options.headless, readSettings(options.settings)).play();
            return 0;
        case Mode::Screenshot:
        case Mode::Window:
            break;
    }
    std::fprintf(stderr, "laneshift: this build plays --headless only; the page is index.html\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = parseCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&parsed)) return *status;
    try {
        return run(std::get<Options>(parsed));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "laneshift: %s\n", error.what());
        return 1;
    }
}
