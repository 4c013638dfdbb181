// One physics step under the game's moving load: a dynamic cube resting on a strip of kinematic
// track boxes, 200 boxes in all, every one of them teleported every step.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/BoxCollider.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/RigidBody.hpp"

namespace laneshift {
namespace {

constexpr int kColumns = 10;
constexpr int kRows = 20;
constexpr float kRowLength = 3;  // rows touch, so the cube's column is an unbroken strip
constexpr float kScroll = 0.2f;  // the track's move each step

Object& addBox(Scene& scene, Vec3 position, Vec3 size, bool kinematic) {
    Object& object = scene.makeObject("Box");
    object.setPosition(position);
    RigidBody& body = object.add<RigidBody>();
    body.isKinematic = kinematic;
    object.add<BoxCollider>().size = size;
    scene.create(object);
    return object;
}

void scroll(const std::vector<Object*>& boxes) {
    const float half = kRows * kRowLength / 2;
    for (Object* box : boxes) {
        Vec3 p = box->position();
        p.z -= kScroll;
        if (p.z < -half) p.z += 2 * half;
        box->setPosition(p);
    }
}

void BM_PhysicsStepCubeOn200MovingBoxes(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scene();
    std::vector<Object*> boxes;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const Vec3 at{static_cast<float>(column - kColumns / 2) * 3, 0,
                          static_cast<float>(row - kRows / 2) * kRowLength};
            boxes.push_back(&addBox(scene, at, {2, 1, kRowLength}, true));
        }
    }
    addBox(scene, {0, 0.8f, 0}, {0.6f, 0.6f, 0.6f}, false);
    for (int i = 0; i < 50; ++i) engine.physics().step();
    for (auto _ : state) {
        scroll(boxes);
        engine.physics().step();
    }
}
BENCHMARK(BM_PhysicsStepCubeOn200MovingBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace laneshift

BENCHMARK_MAIN();
