// The curves-and-gradients data asset that scene files list under "assets".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "effects/CGHolder.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneDesc.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

using ::testing::HasSubstr;

TEST(CGHolder, IsReadFromTheAssetsListAndNamesItselfWithItsCreationNumber) {
    Engine engine;
    Scene& scene = test::loadText(engine, R"({"assets": [
        {"type": "CGHolder", "name": "Glow", "curves": [[[0, 0], [1, 2]]],
         "gradients": [[[0, 1, 0, 0, 1], [1, 0, 0, 1, 1]]]},
        {"type": "CGHolder", "name": "Empty"}], "objects": []})");
    const auto& assets = scene.assets().all();
    // Asserted, because both entries are indexed below.
    ASSERT_EQ(assets.size(), 2u);
    // The list holds base-class pointers in the file's order. The cast is not checked at run time
    // and is right only because both entries are of type CGHolder.
    auto& glow = static_cast<CGHolder&>(*assets[0].asset);
    EXPECT_EQ(glow.TOSTRING(), "Glow; id: 1");
    EXPECT_EQ(static_cast<CGHolder&>(*assets[1].asset).TOSTRING(), "Empty; id: 2");
    ASSERT_EQ(glow.curves.size(), 1u);
    // A curve key is [time, value], kept as x and y.
    EXPECT_EQ(glow.curves[0][1], Vec2(1, 2));
    // The first number of a gradient key is its time, so [1, 0, 0, 1, 1] is blue at time 1.
    EXPECT_EQ(glow.gradients[0][1].color, Color(0, 0, 1, 1));
    glow.Save();
    EXPECT_EQ(glow.TOSTRING(), "Glow; id: 1") << "saving changes nothing";
}

TEST(CGHolder, MistakesNameTheFileAndPath) {
    struct Case {
        const char* asset;
        const char* message;
    };
    // The path goes as deep as the mistake can be placed: /gradients/0/0 is the first key of the
    // first gradient, which has three numbers where five are needed. A missing name has no place
    // of its own, so the asset as a whole is named.
    for (const Case c :
         {Case{R"({"type": "CGHolderr", "name": "A"})",
               "test.json /assets/0/type: expected a known asset type"},
          Case{R"({"type": "CGHolder", "name": "A", "gradients": [[[0, 1, 1]]]})",
               "test.json /assets/0/gradients/0/0: expected a gradient key [time, r, g, b, a]"},
          Case{R"({"type": "CGHolder", "name": "A", "curve": []})",
               "test.json /assets/0/curve: expected a key of CGHolder"},
          Case{R"({"type": "CGHolder"})", "test.json /assets/0: expected an asset"}}) {
        // A new engine for each case, so a load that failed halfway leaves nothing for the next.
        Engine engine;
        try {
            test::loadText(engine,
                           std::string(R"({"assets": [)") + c.asset + R"(], "objects": []})");
            ADD_FAILURE() << "loaded " << c.asset;
        } catch (const SceneError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace laneshift
