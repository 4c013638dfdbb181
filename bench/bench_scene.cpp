// Reading and building a 1,000-object scene file, in milliseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.hpp"
#include "platform/SceneBuilder.hpp"
#include "platform/SceneParser.hpp"

namespace laneshift {
namespace {

// Each of the `objects` entries has one child, so 1,000 entries make 2,000 objects in the file.
// Piece i stands at x = i % 3 - 1 and z = 2i: piece 4 is at x 0, z 8.
std::filesystem::path writeScene(int objects) {
    const auto dir = std::filesystem::temp_directory_path() / "laneshift-bench-scene";
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / "big.json");
    out << R"({"objects": [)";
    for (int i = 0; i < objects; ++i) {
        out << (i ? "," : "") << R"({"name": "Piece)" << i << R"(", "tag": "Enemy", "position": [)"
            << i % 3 - 1 << ", 0.5, " << i * 2 << R"(], "rotation": [0, 90, 0],
                 "children": [{"name": "Part", "scale": [1, 2, 1]}]})";
    }
    out << "]}";
    // `out` is closed and flushed as the function returns, so the file is complete before the
    // parser opens it.
    return dir;
}

void loadScene(benchmark::State& state) {
    // Written once, ahead of the loop, so that writing the file is not timed.
    const auto dir = writeScene(static_cast<int>(state.range(0)));
    Engine engine;
    SceneParser parser({dir});
    for (auto _ : state) {
        auto desc = std::make_shared<SceneDesc>(parser.parseFile("big.json"));
        engine.setScene(SceneBuilder::build(engine, desc));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(loadScene)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace laneshift

BENCHMARK_MAIN();
