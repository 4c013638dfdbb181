// The headless runner under node: the native executable's modes that need no display.
#include <cstdio>

#include "app/RunModes.hpp"

namespace {

int run(const laneshift::Options& options) {
    if (const auto status = laneshift::runWithoutDisplay(options)) return *status;
    std::fprintf(stderr, "laneshift: this build plays --headless only; the page is index.html\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) { return laneshift::runMain(argc, argv, run); }
