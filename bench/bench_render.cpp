// The renderer on Mesa's software rasteriser (llvmpipe, 2 threads unless LP_NUM_THREADS says
// otherwise): frames a second for a 300-object scene and every map at phone sizes as the bot plays
// it, with the draw calls of a frame and the buffer reallocations of the timed frames; every map's
// passes one by one (shadow, surfaces, sky, particles, UI); and the time from process start to the
// first frame written.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "app/Bot.hpp"
#include "app/EglContext.hpp"
#include "app/EventApplier.hpp"
#include "app/Framebuffer.hpp"
#include "app/Renderer.hpp"
#include "game/Maps.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneBuilder.hpp"
#include "platform/SceneParser.hpp"

namespace laneshift {
namespace {

using nlohmann::json;

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// 300 objects down three lanes in five meshes and six materials, a floor, the sun with its
// shadow, fog, the procedural sky and 15 texts: about what a map shows at once.
json busyScene() {
    json scene = json::parse(R"({
      "materials": {
        "M0": {"shader": "standard", "color": [1, 0.2, 0.2, 1]},
        "M1": {"shader": "standard", "color": [0.2, 1, 0.2, 1]},
        "M2": {"shader": "standard", "color": [0.2, 0.2, 1, 1]},
        "M3": {"shader": "standard", "color": [1, 1, 0.2, 1], "metallic": 0.5},
        "M4": {"shader": "unlit", "color": [1, 1, 1, 1]},
        "M5": {"shader": "standard", "color": [0.5, 0.5, 0.5, 1]},
        "Sky": {"shader": "sky/procedural", "skyTint": [0.4, 0.6, 1, 1]}
      },
      "render": {"sun": "Sun", "fog": true, "fogDensity": 0.01, "fogColor": [0.7, 0.8, 0.9, 1],
                 "sky": "Sky"},
      "objects": [
        {"name": "Camera", "position": [0, 3, -6], "rotation": [15, 0, 0],
         "components": [{"type": "Camera"}]},
        {"name": "Sun", "rotation": [45, 30, 0], "components": [{"type": "Light"}]},
        {"name": "Floor", "position": [0, 0, 50], "scale": [6, 1, 120],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "M5"}]}
      ]})");
    const char* meshes[] = {"cube", "sphere", "cylinder", "capsule", "cube"};
    for (int i = 0; i < 300; ++i)
        scene["objects"].push_back({{"name", "O" + std::to_string(i)},
                                    {"position", {(i % 3) - 1, 0.5, 2 + i / 3}},
                                    {"scale", {0.6, 0.6, 0.6}},
                                    {"components",
                                     {{{"type", "MeshRenderer"},
                                       {"mesh", meshes[i % 5]},
                                       {"material", "M" + std::to_string(i % 5)}}}}});
    for (int i = 0; i < 15; ++i)
        scene["objects"].push_back(
            {{"name", "T" + std::to_string(i)},
             {"components",
              {{{"type", "UiRect"},
                {"anchorMin", {0, 1}},
                {"anchorMax", {1, 1}},
                {"offsetMin", {40, -100 - 110 * i}},
                {"offsetMax", {-40, -10 - 110 * i}}},
               {{"type", "Text"}, {"text", "Score " + std::to_string(i * 37)}}}}});
    return scene;
}

// An offscreen context shared by every benchmark of the process.
EglContext& context() {
    static EglContext shared;
    return shared;
}

// With `passes`, each pass is timed on its own (the passes then wait for each other).
void renderFrames(benchmark::State& state, Engine& engine, Renderer& renderer,
                  bool passes = false) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    renderer.timePasses(passes);
    Framebuffer target(width, height);
    target.bind();
    renderer.draw(engine, {width, height});
    glFinish();
    int allocations = 0;
    const std::uint64_t textsBefore = renderer.atlas().rasterised();
    PassTimes total;
    for (auto _ : state) {
        renderer.draw(engine, {width, height});
        // The frame is done once every pixel is.
        glFinish();
        allocations += renderer.stats().bufferAllocations;
        const PassTimes& last = renderer.passTimes();
        for (double PassTimes::*pass : {&PassTimes::shadow, &PassTimes::surfaces, &PassTimes::sky,
                                        &PassTimes::particles, &PassTimes::ui})
            total.*pass += last.*pass;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["objects"] = renderer.stats().objects;
    state.counters["bufferAllocations"] = allocations;
    state.counters["textsRasterised"] =
        benchmark::Counter(static_cast<double>(renderer.atlas().rasterised() - textsBefore),
                           benchmark::Counter::kAvgIterations);
    if (!passes) return;
    const auto perFrame = [&](double ms) { return ms / static_cast<double>(state.iterations()); };
    state.counters["shadowMs"] = perFrame(total.shadow);
    state.counters["surfacesMs"] = perFrame(total.surfaces);
    state.counters["skyMs"] = perFrame(total.sky);
    state.counters["particlesMs"] = perFrame(total.particles);
    state.counters["uiMs"] = perFrame(total.ui);
}

void busySceneFrame(benchmark::State& state) {
    context();
    Engine engine;
    SceneParser parser({LANESHIFT_SOURCE_DIR "/scenes", LANESHIFT_SOURCE_DIR "/assets"});
    engine.setScene(SceneBuilder::build(
        engine, std::make_shared<SceneDesc>(parser.parseText(busyScene().dump(), "busy.json"))));
    engine.frame(1.0 / 60);
    Renderer renderer(kFont, engine.log());
    renderFrames(state, engine, renderer);
}
BENCHMARK(busySceneFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A map two seconds into a run that the bot plays, as a player sees it (with no input, a cube may
// have crashed by then and the frame be the continue offer): width, height, scene.
void playedMap(benchmark::State& state, bool passes) {
    context();
    Engine engine;
    engine.useCatalogue(Catalogue::read(LANESHIFT_SOURCE_DIR "/scenes/catalogue.json"),
                        LANESHIFT_SOURCE_DIR "/assets");
    engine.scenes().setDeterministic(true);
    Bot bot;
    EventApplier applier(engine);
    engine.setInputFeed([&] {
        for (const InputEvent& event : bot.due(engine)) applier.apply(event);
    });
    Renderer renderer(kFont, engine.log());
    engine.scenes().start(static_cast<int>(state.range(2)));
    for (int i = 0; i < 120; ++i) {
        engine.frame(1.0 / 60);
        // The bursts played so far, as the window's renderer takes them up.
        renderer.afterFrame(engine);
    }
    renderFrames(state, engine, renderer, passes);
}
void mapFrame(benchmark::State& state) { playedMap(state, false); }
// The passes one by one (they then wait for each other, so the frame is a little slower).
void mapPasses(benchmark::State& state) { playedMap(state, true); }

// Every map at both phone sizes.
void everyMap(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"width", "height", "scene"});
    for (const MapRow& map : kMaps)
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}})
            bench->Args({width, height, map.scene});
    // The CPU column: every thread of the process, the rasteriser's too (steadier under load).
    bench->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}
BENCHMARK(mapFrame)->Apply(everyMap);
BENCHMARK(mapPasses)->Apply(everyMap);

// A new process up to its first frame drawn and written: `laneshift --screenshot` of the menu.
void startToFirstFrame(benchmark::State& state) {
    const std::string shot = (std::filesystem::temp_directory_path() /
                              ("laneshift-first-" + std::to_string(getpid()) + ".png"))
                                 .string();
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            execl(LANESHIFT_BINARY, LANESHIFT_BINARY, "--screenshot", shot.c_str(), "--frames", "1",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("laneshift failed");
    }
    std::filesystem::remove(shot);
}
BENCHMARK(startToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
}  // namespace laneshift

int main(int argc, char** argv) {
    // The goal is set for two rasteriser threads, as a modest phone-class machine has.
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
