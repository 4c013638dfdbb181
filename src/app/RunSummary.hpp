#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/FieldCodec.hpp"

namespace laneshift {

// The balance report's numbers, computed from its records (JSON Lines, one run a line, as
// docs/balance.md describes them): per map the survival curve, the deaths by obstacle and by
// lane, the coins a minute and the unfair moments. The pictures are drawn from these numbers.
class RunSummary {
public:
    // Adds the records of a file; throws AppError naming the file, the line and what is wrong.
    void read(const std::filesystem::path& file);
    // Adds one record; throws AppError saying what is wrong with it.
    void add(const Json& record);
    // Every map's numbers, by scene index: {"maps": [...]}.
    Json summary() const;

private:
    struct Run {
        double survived;
        bool died;
        std::int64_t score;
        int coins;
        int multipliers;
    };
    struct Map {
        std::vector<Run> runs;
        std::map<std::string, int> byObstacle;  // templates, and "fall"
        std::map<int, int> byLane;
        Json unfair = Json::array();
    };

    static Json survival(std::vector<Run> runs);
    static Json numbers(const Map& map);

    std::map<int, Map> maps_;
};

}  // namespace laneshift
