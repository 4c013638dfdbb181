/*
 * Pools recorded runs by scene and works out statistics for each. read() takes a file with one
 * JSON object per line and passes each to add(), which files it under its scene in maps_.
 * summary() then computes the figures from what has been gathered, so it comes after the reading.
 * The helpers check each value as it is fetched, and read() adds the file and line to their
 * errors.
 */
#include "app/RunSummary.hpp"

#include <algorithm>
#include <fstream>

#include "app/AppError.hpp"

namespace laneshift {

namespace {

// The result refers into `object`, which must outlive it. A value that isn't an object has no keys
// to find, so it too fails as a missing key.
const Json& field(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) throw AppError(std::string("missing \"") + key + "\"");
    return *found;
}

// A value written as 3.0 parses as floating point and is refused.
std::int64_t integer(const Json& object, const char* key) {
    const Json& value = field(object, key);
    if (!value.is_number_integer())
        throw AppError(std::string("\"") + key + "\" must be an integer");
    return value.get<std::int64_t>();
}

double number(const Json& object, const char* key) {
    const Json& value = field(object, key);
    if (!value.is_number() || value.get<double>() < 0)
        throw AppError(std::string("\"") + key + "\" must be a number, 0 or more");
    return value.get<double>();
}

const Json& array(const Json& object, const char* key) {
    const Json& value = field(object, key);
    if (!value.is_array()) throw AppError(std::string("\"") + key + "\" must be an array");
    return value;
}

// What ended a run: the obstacle's template, or the fall.
std::string causeOf(const Json& death) {
    const Json& cause = field(death, "cause");
    if (cause == "fall") return "fall";
    if (cause != "obstacle") throw AppError("\"cause\" must be \"obstacle\" or \"fall\"");
    const Json& obstacle = field(death, "obstacle");
    if (!obstacle.is_string()) throw AppError("\"obstacle\" must be a string for an obstacle");
    return obstacle.get<std::string>();
}

}  // namespace

void RunSummary::read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw AppError("cannot read " + file.string());
    std::string line;
    // The count goes up for blank lines too, so the number in an error matches the line in the
    // file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            const Json record = Json::parse(line);
            if (!record.is_object()) throw AppError("a record must be a JSON object");
            add(record);
        } catch (const std::exception& error) {
            // Covers the JSON parser's errors as well as the helpers' own. The first bad line ends
            // the read.
            throw AppError(file.string() + ":" + std::to_string(number) + ": " + error.what());
        }
    }
}

void RunSummary::add(const Json& record) {
    // The first record of a scene creates its entry.
    Map& map = maps_[static_cast<int>(integer(record, "scene"))];
    const Json& deaths = array(record, "deaths");
    map.runs.push_back({number(record, "survived"), !deaths.empty(), integer(record, "score"),
                        static_cast<int>(integer(record, "coins")),
                        static_cast<int>(integer(record, "multipliers"))});
    // One run can hold several deaths. These tallies count each of them, while the run itself
    // counts once as died.
    for (const Json& death : deaths) {
        ++map.byObstacle[causeOf(death)];
        ++map.byLane[static_cast<int>(integer(death, "lane"))];
    }
    const std::int64_t seed = integer(record, "seed");
    // Moments of all the scene's runs end up in one list, so each carries its run's seed, and its
    // input if recorded.
    for (const Json& moment : array(record, "unfair")) {
        Json entry = {{"seed", seed},
                      {"frame", integer(moment, "frame")},
                      {"time", number(moment, "time")},
                      {"frames", integer(moment, "frames")},
                      {"obstacles", array(moment, "obstacles")}};
        if (record.contains("input")) entry["input"] = record["input"];
        map.unfair.push_back(std::move(entry));
    }
}

// Takes a copy because it sorts by time; the stored runs keep their order.
Json RunSummary::survival(std::vector<Run> runs) {
    // Kaplan and Meier's estimate: a run still going when its recording ended counts among
    // those alive up to its end, and no further.
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.survived < b.survived; });
    Json curve = Json::array({Json::array({0.0, 1.0})});
    double alive = 1;
    std::size_t atRisk = runs.size();
    // Runs of 10 s (died), 20 s (still going) and 30 s (died) give 1 - 1/3 = 0.667 at 10, no point
    // at 20, and 0 at 30, where one run is left at risk.
    for (std::size_t i = 0; i < runs.size();) {
        const double time = runs[i].survived;
        std::size_t deaths = 0, leaving = 0;
        // Takes runs of equal time together, so that all of them still count as at risk for the
        // deaths at that time.
        for (; i < runs.size() && runs[i].survived == time; ++i, ++leaving)
            if (runs[i].died) ++deaths;
        if (deaths > 0) {
            alive *= 1.0 - static_cast<double>(deaths) / static_cast<double>(atRisk);
            curve.push_back(Json::array({time, alive}));
        }
        atRisk -= leaving;
    }
    // Carries the curve level to the end of the longest run when that run didn't die.
    if (!runs.empty() && !runs.back().died)
        curve.push_back(Json::array({runs.back().survived, alive}));
    return curve;
}

Json RunSummary::numbers(const Map& map) {
    double seconds = 0, scores = 0;
    int deaths = 0, coins = 0, multipliers = 0;
    Json coinsPerMinute = Json::array();
    for (const Run& run : map.runs) {
        seconds += run.survived;
        scores += static_cast<double>(run.score);
        deaths += run.died ? 1 : 0;
        coins += run.coins;
        multipliers += run.multipliers;
        // A run of no length gives 0 instead of a division by zero, and keeps its place in the
        // list.
        coinsPerMinute.push_back(run.survived > 0 ? run.coins * 60.0 / run.survived : 0.0);
    }
    Json byLane = Json::object();
    for (const auto& [lane, count] : map.byLane) byLane[std::to_string(lane)] = count;
    const double runs = static_cast<double>(map.runs.size());
    // "coinsPerMinute" is total coins over total time, not the mean of the runs' rates: 10 coins
    // in 60 s and 20 in 30 s give 30 * 60 / 90 = 20, where the mean of 10 and 40 would be 25.
    return {{"runs", map.runs.size()},
            {"deaths", deaths},
            {"seconds", seconds},
            {"meanSurvived", seconds / runs},
            {"meanScore", scores / runs},
            {"coins", coins},
            {"multipliers", multipliers},
            {"coinsPerMinute", seconds > 0 ? coins * 60.0 / seconds : 0.0},
            {"coinsPerMinuteByRun", std::move(coinsPerMinute)},
            {"survival", survival(map.runs)},
            {"byObstacle", map.byObstacle},
            {"byLane", std::move(byLane)},
            {"unfair", map.unfair}};
}

Json RunSummary::summary() const {
    Json maps = Json::array();
    for (const auto& [scene, map] : maps_) {
        Json entry = {{"scene", scene}};
        entry.update(numbers(map));
        maps.push_back(std::move(entry));
    }
    return {{"maps", std::move(maps)}};
}

}  // namespace laneshift
