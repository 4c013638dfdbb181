#pragma once

#include <optional>
#include <string>

namespace laneshift {

// Hands an http or https address to the system's browser without waiting for it; what went wrong
// when it could not, to be said as a warning. The browser build has its own (a new tab).
std::optional<std::string> openWithSystem(const std::string& address);

}  // namespace laneshift
