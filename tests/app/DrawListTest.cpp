// What each pass of the renderer draws: the copies whose box reaches into that pass's view.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <tuple>

#include "app/DrawList.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

using nlohmann::json;

// Adds up the copies and not the batches, since one batch can stand for several copies of a mesh.
std::size_t copies(const std::vector<DrawBatch>& batches) {
    std::size_t count = 0;
    for (const DrawBatch& batch : batches) count += batch.count;
    return count;
}

TEST(DrawListTest, EachPassKeepsTheCopiesWhoseBoxReachesIntoItsView) {
    // Two boxes of view 2 wide and high and 10 deep: the camera's about x = 0, the sun's about
    // x = 10.
    const glm::mat4 camera = glm::orthoLH_NO(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 10.0f);
    // Shares no space with the camera's view, which ends at x = 1, so each case can tell the two
    // passes apart.
    const glm::mat4 sun = glm::orthoLH_NO(9.0f, 11.0f, -1.0f, 1.0f, 0.0f, 10.0f);
    struct Case {
        const char* what;
        json position, rotation, scale;
        bool seen, shadowing;
    };
    // The unit cube reaches 0.5 from its centre. At 1.4 its side is at 0.9, inside the edge at 1;
    // at 1.6 it is at 1.1, outside. Turned by 45 degrees it reaches 0.707, so from 1.65 a corner
    // comes to 0.943. Scaled by 12 about x = 4 it spans -2 to 10 and touches both views.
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
        // The doubled braces around objects and components matter: they make arrays with one
        // object inside, where fewer would give a different JSON shape.
        const json scene = {{"objects",
                             {{{"name", "Box"},
                               {"position", c.position},
                               {"rotation", c.rotation},
                               {"scale", c.scale},
                               {"components", {{{"type", "MeshRenderer"}, {"mesh", "cube"}}}}}}}};
        DrawList list;
        list.build(test::loadText(engine, scene.dump()));
        list.sortNearFirst(Vec3(0, 0, 0));
        // The list is built and sorted first, then cut down separately for each pass: batches()
        // answers for the camera and shadowBatches() for the sun.
        list.keepSeen(camera, sun);
        EXPECT_EQ(copies(list.batches()), c.seen ? 1u : 0u) << c.what;
        EXPECT_EQ(copies(list.shadowBatches()), c.shadowing ? 1u : 0u) << c.what;
    }
}

TEST(DrawListTest, RoundCopiesFewPixelsAcrossDrawCoarseAfterTheFineInTheirOrder) {
    // From the origin looking along +z, where one unit at a depth of one spans 100 pixels: a unit
    // sphere at a depth of 20 is 5 pixels across.
    struct Case {
        const char* what;
        const char* mesh;
        json position, scale;
        bool coarse;
    };
    // Size in pixels is 100 * diameter / depth: 20 for the near sphere, 5 for the far one, and 10
    // for the far one of twice the size, which stays fine. The stretched capsule is no wider than
    // the plain one, so its length must count as well.
    const Case cases[] = {
        {"a near sphere", "sphere", {0, 0, 5}, {1, 1, 1}, false},
        {"a far sphere", "sphere", {0, 0, 20}, {1, 1, 1}, true},
        {"a far sphere that is large", "sphere", {0, 0, 20}, {2, 2, 2}, false},
        {"a far capsule", "capsule", {0, 0, 20}, {1, 1, 1}, true},
        {"a far capsule stretched long", "capsule", {0, 0, 20}, {1, 3, 1}, false},
        {"a far cube, which has no coarse mesh", "cube", {0, 0, 20}, {1, 1, 1}, false},
    };
    // At 60 degrees the view is about 0.58 times the depth to each side, so the objects near the
    // axis all stay in it and no case is lost to culling.
    const glm::mat4 camera = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    for (const Case& c : cases) {
        Engine engine;
        json objects = json::array();
        // A near sphere beside each, drawn fine, and a far one behind it, drawn coarse.
        for (const auto& [name, mesh, position, scale] :
             {std::tuple{"Case", c.mesh, c.position, c.scale},
              std::tuple{"Near", "sphere", json{0.5, 0, 4}, json{1, 1, 1}},
              std::tuple{"Far", "sphere", json{0.5, 0, 30}, json{1, 1, 1}}})
            objects.push_back({{"name", name},
                               {"position", position},
                               {"scale", scale},
                               {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}}}}});
        DrawList list;
        list.build(test::loadText(engine, json{{"objects", objects}}.dump()));
        list.sortNearFirst(Vec3(0, 0, 0));
        // The camera's matrix also stands in for the sun's, since this test does not look at the
        // shadow batches.
        list.keepSeen(camera, camera);
        // Takes the eye, the direction of view and the pixels one unit spans at a depth of one. It
        // runs last, on the copies that are already sorted and culled.
        list.coarsenSmall(Vec3(0, 0, 0), Vec3(0, 0, 1), 100.0f);
        std::vector<std::pair<float, MeshDetail>> spheres;
        bool caseCoarse = false;
        for (const DrawBatch& batch : list.batches())
            for (std::size_t i = batch.first; i < batch.first + batch.count; ++i) {
                // The fourth column of the model matrix is the translation. With the eye at the
                // origin looking along +z, its z is the depth.
                const float depth = list.instances()[i].model[3].z;
                // The two companions stand at x = 0.5 and the case's own object at x = 0, which
                // tells them apart even when all three are spheres.
                if (batch.mesh == PrimitiveMesh::Sphere && list.instances()[i].model[3].x != 0)
                    spheres.push_back({depth, batch.detail});
                else
                    caseCoarse = batch.detail == MeshDetail::Coarse;
            }
        EXPECT_EQ(caseCoarse, c.coarse) << c.what;
        // The order is part of the check: the fine sphere comes before the coarse one. Both depths
        // are exact as floats, so plain equality will do.
        const std::vector<std::pair<float, MeshDetail>> expected{{4.0f, MeshDetail::Fine},
                                                                 {30.0f, MeshDetail::Coarse}};
        EXPECT_EQ(spheres, expected) << c.what;
    }
}

}  // namespace
}  // namespace laneshift
