// A headless minute of game time (3,600 frames at 60 fps) of a 200-object scene: a dynamic cube
// resting on kinematic track boxes that scroll every frame, with trigger pickups among them.
// The counter is frames per second of wall time.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "platform/Component.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/SceneBuilder.hpp"
#include "platform/SceneParser.hpp"

namespace laneshift {
namespace {

constexpr int kFrames = 3600;
constexpr int kPieces = 199;
constexpr float kLoop = 120;  // the track's length before a piece wraps to the far end

// Moves its object toward the cube by `step` a frame, wrapping at the near end.
class Conveyor : public Component {
public:
    FIELDS(Conveyor, step)
    float step = 0.2f;
    void onFrame() override {
        Vec3 p = object().position();
        p.z -= step;
        if (p.z < -kLoop / 2) p.z += kLoop;
        object().setPosition(p);
    }
};

std::string sceneText() {
    std::ostringstream out;
    out << R"({"objects": [{"name": "Player", "position": [0, 1, 0], "components": [
        {"type": "RigidBody", "mass": 1}, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}]})";
    for (int i = 0; i < kPieces; ++i) {
        const bool pickup = i % 4 == 3;
        const float x = static_cast<float>(i % 3) - 1;
        const float z = static_cast<float>(i / 3) * 2 - kLoop / 2;
        out << R"(, {"name": "Piece", "position": [)" << (pickup ? x : 0) << ", "
            << (pickup ? 1 : 0) << ", " << z << R"(], "components": [
            {"type": "RigidBody", "isKinematic": true},
            {"type": "BoxCollider", "size": )"
            << (pickup ? "[0.5, 0.5, 0.5], \"isTrigger\": true" : "[3, 1, 2]") << R"(},
            {"type": "Conveyor"}]})";
    }
    out << "]}";
    return out.str();
}

void BM_HeadlessMinuteOf200Objects(benchmark::State& state) {
    const std::string text = sceneText();
    SceneParser parser({});
    std::int64_t frames = 0;
    for (auto _ : state) {
        Engine engine;
        auto desc = std::make_shared<SceneDesc>(parser.parseText(text, "bench.json"));
        engine.setScene(SceneBuilder::build(engine, desc));
        for (int i = 0; i < kFrames; ++i) engine.frame(1.0 / 60);
        frames += kFrames;
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessMinuteOf200Objects)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace laneshift

BENCHMARK_MAIN();
