// Frame cost with 1,000 active components, against the number of inactive objects beside them:
// the cost must not depend on the inactive ones.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"

namespace laneshift {
namespace {

class Ticker : public Component {
public:
    int ticks = 0;
    FIELDS(Ticker, ticks)
    void onFrame() override { ++ticks; }
};

void frameWithInactive(benchmark::State& state) {
    Engine engine;
    auto scene = std::make_unique<Scene>(engine);
    for (int i = 0; i < 1000; ++i) scene->makeObject("Active" + std::to_string(i)).add<Ticker>();
    for (int i = 0; i < state.range(0); ++i) {
        Object& idle = scene->makeObject("Idle");
        idle.setActiveFlag(false);
        idle.add<Ticker>();
    }
    engine.setScene(std::move(scene));
    engine.frame(1.0 / 60);
    for (auto _ : state) engine.frame(1.0 / 60);
    state.counters["activeComponents"] = static_cast<double>(engine.scene().activeComponentCount());
}
BENCHMARK(frameWithInactive)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace laneshift

BENCHMARK_MAIN();
