#pragma once

#include <optional>
#include <string>

namespace laneshift {

// SQLite's write-ahead log read on its own terms. SQLite replays a log only up to its first bad
// frame and drops the rest without a word; this finds the logs where that would drop committed
// writes.
class WalJournal {
public:
    // What is wrong with the log at `path`, or nothing when it is absent, empty or sound. A log cut
    // short or left mid-transaction by a crash is sound: nothing committed is lost.
    static std::optional<std::string> damage(const std::string& path);
};

}  // namespace laneshift
