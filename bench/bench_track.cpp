// An hour of game time on a spawner-driven scene: obstacles, coins, multipliers, platform pieces
// and late obstacles stream in, move, touch and retire, and the retired copies stay in the
// scene. Frames a wall second, the cost of a frame in minute 1 and in minute 60, and how much
// memory the hour added.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"

namespace laneshift {
namespace {

// The templates sit under an inactive parent, and the spawner names them by path, parent first. A
// template's name and its path in the EnemyInst lists must therefore match letter for letter, so
// change both together.
constexpr const char* kScene = R"({"objects": [
  {"name": "Templates", "active": false, "children": [
    {"name": "Rock", "tag": "Enemy", "position": [0, 0.5, 0], "components": [{"type": "MoveEnemy"},
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"}]},
    {"name": "Boulder", "tag": "Enemy", "position": [0, 0.7, 0], "components": [{"type": "MoveEnemy"},
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"}]},
    {"name": "Wall", "tag": "Enemy", "position": [1.84, 1, 0], "components": [{"type": "MoveEnemy"},
      {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [3, 2, 1]}]},
    {"name": "Coin", "tag": "coin", "position": [0, 1, 0], "components": [{"type": "MoveEnemy"},
      {"type": "CleanCoin"}, {"type": "RigidBody", "isKinematic": true},
      {"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Star", "tag": "x2", "position": [0, 1.5, 0], "rotation": [-90, 0, 0], "components": [
      {"type": "MoveX2"}, {"type": "RigidBody", "isKinematic": true},
      {"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Ship", "tag": "Enemy", "position": [3.2, 0.5, 0], "rotation": [0, 180, 0],
     "components": [{"type": "MoveShip"}, {"type": "RigidBody", "useGravity": false},
      {"type": "BoxCollider"}]},
    {"name": "latform piece", "position": [1.84, 0, 0], "components": [{"type": "MoveEnemy"},
      {"type": "PlatformController"}, {"type": "RigidBody", "isKinematic": true},
      {"type": "BoxCollider", "size": [1, 1, 6]}]}]},
  {"name": "Spawner", "components": [{"type": "EnemyInst",
    "enemies": ["Templates/Rock", "Templates/Boulder", "Templates/Wall"],
    "coins": ["Templates/Coin"], "newEnemies": ["Templates/Ship"],
    "additionalEnemies": ["Templates/latform piece"], "x2": "Templates/Star",
    "minCoin": 0.5, "midCoin": 1.84, "maxCoin": 3.2}]},
  {"name": "Ground", "position": [0, -1, 0], "components": [{"type": "GroundMove"}]},
  {"name": "Ground", "position": [0, -1, 30.6], "components": [{"type": "GroundMove"}]},
  {"name": "Ground", "position": [0, -1, 61.2], "components": [{"type": "GroundMove"}]},
  {"name": "Track", "position": [0, 0, 0], "components": [{"type": "trackMove"}]},
  {"name": "Track", "position": [0, 0, 100], "components": [{"type": "trackMove"}]},
  {"name": "House", "position": [-6, 0, 0], "components": [{"type": "BuildingMove"}]},
  {"name": "House", "position": [6, 0, 70], "components": [{"type": "BuildingMove"}]},
  {"name": "Tree", "position": [-8, 0, 40], "components": [{"type": "MoveDecor"}]}]})";

// The first two numbers of statm are the total and the resident size in pages. A megabyte here is
// 1,000,000 bytes: 25,600 resident pages of 4,096 bytes give 104.86. If the file can't be read,
// the result is 0.
double residentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

// Plays the scene as build index 5, where every stream of the spawner runs.
void startScene(Engine& engine) {
    // The process id in the folder's name keeps two benchmark processes running at once from
    // overwriting or deleting each other's scene.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("laneshift-bench-track-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before start(5) needs it.
    std::ofstream(dir / "scene.json") << kScene;
    Catalogue catalogue;
    catalogue.folder = dir;
    catalogue.files[5] = "scene.json";
    engine.useCatalogue(catalogue, dir);
    engine.scenes().start(5);
    // The folder goes as soon as the scene has started, so this relies on start having read the
    // file by the time it returns. Nothing later in the hour may load the scene from disk again.
    std::filesystem::remove_all(dir);
}

void hourOfSpawning(benchmark::State& state) {
    constexpr int kFramesAMinute = 60 * 60;
    for (auto _ : state) {
        Engine engine;
        startScene(engine);
        double firstMinute = 0, lastMinute = 0, total = 0, memoryAfterMinute1 = 0;
        // Each minute is 3,600 frames of 1/60 s, 216,000 frames in the hour, and is timed on its
        // own. `total` adds up only these timed stretches, so reading the memory between them is
        // not counted. The hour's length also stands in the test for the last minute and in
        // framesPerWallSecond; change them together.
        for (int minute = 1; minute <= 60; ++minute) {
            const auto begin = std::chrono::steady_clock::now();
            for (int frame = 0; frame < kFramesAMinute; ++frame) engine.frame(1.0 / 60);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            total += seconds;
            if (minute == 1) {
                firstMinute = seconds;
                memoryAfterMinute1 = residentMegabytes();
            }
            if (minute == 60) lastMinute = seconds;
        }
        state.counters["framesPerWallSecond"] = 60.0 * kFramesAMinute / total;
        // Seconds for the minute, divided by its frames, in microseconds: a minute that took 0.18
        // s gives 50.
        state.counters["usPerFrameMinute1"] = firstMinute / kFramesAMinute * 1e6;
        state.counters["usPerFrameMinute60"] = lastMinute / kFramesAMinute * 1e6;
        state.counters["memoryMinute1MB"] = memoryAfterMinute1;
        state.counters["memoryMinute60MB"] = residentMegabytes();
        // The baseline is taken after minute 1, so what loading the scene and the first minute of
        // spawning added is left out of the growth.
        state.counters["memoryGrowthMB"] = residentMegabytes() - memoryAfterMinute1;
        // The scene text has ten objects at its top level, the figure to compare this count with.
        state.counters["objectsInScene"] = static_cast<double>(engine.scene().root().childCount());
        state.counters["activeComponents"] =
            static_cast<double>(engine.scene().activeComponentCount());
    }
}
// One iteration is already a whole hour of play. The counters are assigned, not summed, so with
// more iterations only the last hour would be reported.
BENCHMARK(hourOfSpawning)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace laneshift

BENCHMARK_MAIN();
