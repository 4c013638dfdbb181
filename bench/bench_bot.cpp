// The bot, headless: how long it survives from the start of a run over 20 seeds, per map and frame
// rate; a 10-minute run at 60 fps on every map (the bot plays again after every end) with wall
// seconds, frames a wall second, peak memory and the cost of a frame in minute 1 against minute
// 10; and an hour of play on every map with its memory at minute 1 and 60 and the cost of a frame
// in minute 1 against minute 60. Peak memory is the process's: run one map alone for its own, e.g.
// --benchmark_filter='anHour.*/scene:9/'. Under callgrind, minute 1 and the last minute are counted
// alone (bench/minute-cost).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's headers nothing is marked, and bench/minute-cost says valgrind is missing.
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <algorithm>
#include <chrono>
#include <fstream>
#include <numeric>
#include <vector>

#include "app/HeadlessRun.hpp"
#include "app/StartUp.hpp"
#include "game/Maps.hpp"
#include "platform/Animator.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"

namespace laneshift {
namespace {

constexpr int kBaseMap = scenes::kBase;
constexpr int kFramesAMinute = 60 * 60;

HeadlessOptions botRun(double seconds, std::uint32_t seed, int scene = kBaseMap, double fps = 60) {
    HeadlessOptions options;
    options.scene = scene;
    options.seconds = seconds;
    options.fps = fps;
    options.seed = seed;
    options.bot = true;
    return options;
}

bool crashed(Engine& engine) {
    const Object* cube = engine.scene().find("Player");
    if (!cube) return false;
    const auto* animator = cube->get<Animator>();
    return (animator && animator->getBool("die")) || cube->position().y < -6;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Resident memory now, from the kernel's page counts.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

void survivalOver20Seeds(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> survived;
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            const HeadlessOptions options = botRun(600, seed, static_cast<int>(state.range(0)),
                                                   static_cast<double>(state.range(1)));
            HeadlessRun run(options, readSettings(""));
            double at = 600;
            run.setAfterFrame([&](Engine& engine) {
                if (!crashed(engine)) return;
                at = engine.time().gameTime();
                engine.quit();
            });
            run.play();
            survived.push_back(at);
        }
        std::sort(survived.begin(), survived.end());
        state.counters["minSeconds"] = survived.front();
        state.counters["medianSeconds"] = (survived[9] + survived[10]) / 2;
        state.counters["meanSeconds"] = std::accumulate(survived.begin(), survived.end(), 0.0) / 20;
        state.counters["maxSeconds"] = survived.back();
    }
}
BENCHMARK(survivalOver20Seeds)
    ->ArgNames({"scene", "fps"})
    ->ArgsProduct({{kBaseMap, scenes::kJurassic, scenes::kAquarium, scenes::kRoof, scenes::kArctic,
                    scenes::kDesert, scenes::kVillage, scenes::kSpace, scenes::kIslands},
                   {60, 45}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// For callgrind run with --instr-atstart=no: minute 1 and the last minute are each counted and
// dumped alone, and the minutes between run uninstrumented. Minute 1 is counted from its second
// frame, since its first starts every object of the first scene.
class CountedMinutes {
public:
    explicit CountedMinutes(int minutes)
        : lastMinute_(std::int64_t{minutes - 1} * kFramesAMinute) {}

    // After `frame`, before anything else of the frame's end is done.
    void stopAfter(std::int64_t frame) const {
        if (frame + 1 == kFramesAMinute) {
            CALLGRIND_DUMP_STATS_AT("minute 1");
            CALLGRIND_STOP_INSTRUMENTATION;
        } else if (frame + 1 == lastMinute_ + kFramesAMinute) {
            CALLGRIND_DUMP_STATS_AT("last minute");
            CALLGRIND_STOP_INSTRUMENTATION;
        }
    }
    // After `frame`, once everything else of the frame's end is done.
    void startAfter(std::int64_t frame) const {
        if (frame != 0 && frame + 1 != lastMinute_) return;
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
    }

private:
    std::int64_t lastMinute_;
};

// Plays `minutes` of bot play, noting the wall seconds and the resident memory of every minute and
// the scenes loaded in minute 1 and the last (the first scene, loaded before the first frame,
// aside).
struct MinuteByMinute {
    std::vector<double> seconds;
    std::vector<double> memory;
    double wall = 0;
    double runs = 0;
    double loadsMinute1 = 0;
    double loadsLastMinute = 0;

    explicit MinuteByMinute(int minutes, int scene = kBaseMap) {
        // The run keeps a reference to its options.
        const HeadlessOptions options = botRun(minutes * 60, 0, scene);
        HeadlessRun run(options, readSettings(""));
        using Clock = std::chrono::steady_clock;
        const CountedMinutes counted(minutes);
        Clock::time_point began = Clock::now();
        const Clock::time_point start = began;
        double loadsBefore = 1;
        run.setAfterFrame([&](Engine& engine) {
            const std::int64_t frame = engine.time().frame();
            counted.stopAfter(frame);
            if ((frame + 1) % kFramesAMinute == 0) {
                const Clock::time_point now = Clock::now();
                seconds.push_back(std::chrono::duration<double>(now - began).count());
                memory.push_back(residentMegabytes());
                began = now;
                const auto loads = static_cast<double>(engine.scenes().history().size());
                if (seconds.size() == 1) loadsMinute1 = loads - loadsBefore;
                loadsLastMinute = loads - loadsBefore;
                loadsBefore = loads;
            }
            counted.startAfter(frame);
        });
        run.play();
        wall = std::chrono::duration<double>(Clock::now() - start).count();
        runs = static_cast<double>(run.engine().scenes().history().size());
    }
    double usPerFrame(std::size_t minute) const { return seconds[minute] / kFramesAMinute * 1e6; }
};

// Every map of the selector, by scene index.
void everyMap(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("scene");
    for (const MapRow& map : kMaps) benchmark->Arg(map.scene);
}

void tenMinutesOfBotPlay(benchmark::State& state) {
    for (auto _ : state) {
        const MinuteByMinute played(10, static_cast<int>(state.range(0)));
        state.counters["wallSeconds"] = played.wall;
        state.counters["framesPerWallSecond"] = 10.0 * kFramesAMinute / played.wall;
        state.counters["peakMemoryMB"] = peakMegabytes();
        state.counters["usPerFrameMinute1"] = played.usPerFrame(0);
        state.counters["usPerFrameMinute10"] = played.usPerFrame(9);
        state.counters["loadsMinute1"] = played.loadsMinute1;
        state.counters["loadsMinute10"] = played.loadsLastMinute;
        state.counters["runsPlayed"] = played.runs;
    }
}
BENCHMARK(tenMinutesOfBotPlay)->Apply(everyMap)->Iterations(1)->Unit(benchmark::kSecond);

void anHourOfBotPlay(benchmark::State& state) {
    for (auto _ : state) {
        const MinuteByMinute played(60, static_cast<int>(state.range(0)));
        state.counters["framesPerWallSecond"] = 60.0 * kFramesAMinute / played.wall;
        state.counters["peakMemoryMB"] = peakMegabytes();
        state.counters["memoryMinute1MB"] = played.memory.front();
        state.counters["memoryMinute60MB"] = played.memory.back();
        state.counters["growthMBPerHour"] = played.memory.back() - played.memory.front();
        state.counters["usPerFrameMinute1"] = played.usPerFrame(0);
        state.counters["usPerFrameMinute60"] = played.usPerFrame(59);
        state.counters["loadsMinute1"] = played.loadsMinute1;
        state.counters["loadsMinute60"] = played.loadsLastMinute;
        // Minutes 2-4 and 57-59 against each other: one minute alone is at the machine's mercy.
        const auto mean = [&](std::size_t from) {
            return std::accumulate(played.seconds.begin() + static_cast<std::ptrdiff_t>(from),
                                   played.seconds.begin() + static_cast<std::ptrdiff_t>(from) + 3,
                                   0.0) /
                   3;
        };
        state.counters["costMinutes57to59OverMinutes2to4"] = mean(56) / mean(1);
        state.counters["runsPlayed"] = played.runs;
    }
}
BENCHMARK(anHourOfBotPlay)->Apply(everyMap)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace laneshift

BENCHMARK_MAIN();
