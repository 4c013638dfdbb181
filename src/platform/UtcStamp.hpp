#pragma once

#include <string>

namespace laneshift {

// The current UTC time as "20260314T120501Z", for the names of files moved aside.
std::string utcStamp();

}  // namespace laneshift
