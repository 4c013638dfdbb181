#pragma once

#include <optional>

#include "app/CommandLine.hpp"

namespace laneshift {

// Runs the modes that need no display (--list-scenes, --check-scenes, --headless, the balance
// summary): their exit status, or nothing for the window and the screenshot, which each front
// end runs its own way.
std::optional<int> runWithoutDisplay(const Options& options);

// An executable's main: parses the command line and runs `run`; an exception ends with its
// message on stderr and status 1.
int runMain(int argc, char** argv, int (*run)(const Options&));

}  // namespace laneshift
