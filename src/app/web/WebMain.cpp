// The game's page: the window's game on the page's canvas, started by index.html.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/CommandLine.hpp"
#include "app/StartUp.hpp"
#include "app/web/LocalStoragePreferences.hpp"
#include "app/web/WebRun.hpp"

namespace {

using namespace laneshift;

// Lives as long as the page: the browser calls its frames after main returns.
Options options;
std::unique_ptr<WebRun> game;

}  // namespace

// The headless report of the game as it stands, for the page's tests (Module.ccall).
extern "C" EMSCRIPTEN_KEEPALIVE const char* laneshiftReport() {
    static std::string report;
    report = game ? game->report() : "null";
    return report.c_str();
}

int main() {
    try {
        game = std::make_unique<WebRun>(options, readSettings(""));
        game->start();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "laneshift: %s\n", error.what());
        showPageNotice(error.what());
        return 1;
    }
    return 0;
}
