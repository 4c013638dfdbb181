// What each pass of the renderer draws: the copies whose box reaches into that pass's view.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "app/DrawList.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

using nlohmann::json;

std::size_t copies(const std::vector<DrawBatch>& batches) {
    std::size_t count = 0;
    for (const DrawBatch& batch : batches) count += batch.count;
    return count;
}

TEST(DrawListTest, EachPassKeepsTheCopiesWhoseBoxReachesIntoItsView) {
    // Two boxes of view 2 wide and high and 10 deep: the camera's about x = 0, the sun's about
    // x = 10.
    const glm::mat4 camera = glm::orthoLH_NO(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 10.0f);
    const glm::mat4 sun = glm::orthoLH_NO(9.0f, 11.0f, -1.0f, 1.0f, 0.0f, 10.0f);
    struct Case {
        const char* what;
        json position, rotation, scale;
        bool seen, shadowing;
    };
    const Case cases[] = {
        {"inside the camera's view", {0, 0, 5}, {0, 0, 0}, {1, 1, 1}, true, false},
        {"its centre beyond the edge, its side inside",
         {1.4, 0, 5},
         {0, 0, 0},
         {1, 1, 1},
         true,
         false},
        {"beyond the edge", {1.6, 0, 5}, {0, 0, 0}, {1, 1, 1}, false, false},
        {"turned, a corner reaching in", {1.65, 0, 5}, {0, 0, 45}, {1, 1, 1}, true, false},
        {"stretched into the view", {3, 0, 5}, {0, 0, 0}, {5, 1, 1}, true, false},
        {"behind the camera", {0, 0, -2}, {0, 0, 0}, {1, 1, 1}, false, false},
        {"in the sun's view only", {10, 0, 5}, {0, 0, 0}, {1, 1, 1}, false, true},
        {"in both", {4, 0, 5}, {0, 0, 0}, {12, 1, 1}, true, true},
    };
    for (const Case& c : cases) {
        Engine engine;
        const json scene = {{"objects",
                             {{{"name", "Box"},
                               {"position", c.position},
                               {"rotation", c.rotation},
                               {"scale", c.scale},
                               {"components", {{{"type", "MeshRenderer"}, {"mesh", "cube"}}}}}}}};
        DrawList list;
        list.build(test::loadText(engine, scene.dump()));
        list.sortNearFirst(Vec3(0, 0, 0));
        list.keepSeen(camera, sun);
        EXPECT_EQ(copies(list.batches()), c.seen ? 1u : 0u) << c.what;
        EXPECT_EQ(copies(list.shadowBatches()), c.shadowing ? 1u : 0u) << c.what;
    }
}

}  // namespace
}  // namespace laneshift
