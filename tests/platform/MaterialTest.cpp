// Materials: blending, run-time creation from a shader name, and the scenes' "materials".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.hpp"
#include "platform/Material.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/SceneBuilder.hpp"
#include "platform/SceneParser.hpp"
#include "platform/Shaders.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

using ::testing::HasSubstr;

// The target is built from "unlit", which declares neither metallic nor glow, so finding those
// values on it afterwards shows that lerp wrote them there and did not merely blend what the
// target already held.
TEST(Material, LerpBlendsEveryPropertyAndKeepsOneSidedValues) {
    Material a("A", *Shaders::find("standard"));
    Material b("B", *Shaders::find("unlit"));  // no metallic
    a.setColor("color", {0, 0, 0, 1});
    b.setColor("color", {1, 0.5f, 0, 0});
    a.setNumber("smoothness", 0);
    b.setNumber("smoothness", 1);
    a.setNumber("metallic", 0.4f);
    b.setColor("glow", {0.2f, 0.2f, 0.2f, 1});
    struct Case {
        float t;
        Color color;
        float smoothness;
    };
    // At t 0.5 the colour is halfway per channel: 0 to 1 gives 0.5, 0 to 0.5 gives 0.25, and alpha
    // 1 to 0 gives 0.5. At t 2 the expected values equal those at t 1, so the blend stops at b and
    // does not run past it.
    for (const Case c : {Case{0, {0, 0, 0, 1}, 0}, Case{0.5f, {0.5f, 0.25f, 0, 0.5f}, 0.5f},
                         Case{1, {1, 0.5f, 0, 0}, 1}, Case{2, {1, 0.5f, 0, 0}, 1}}) {
        // A new target for each t, so that a value left by an earlier blend cannot satisfy the
        // checks.
        Material out("Out", *Shaders::find("unlit"));
        out.lerp(a, b, c.t);
        EXPECT_EQ(out.colors().at("color"), c.color) << "t " << c.t;
        EXPECT_FLOAT_EQ(out.numbers().at("smoothness"), c.smoothness) << "t " << c.t;
        EXPECT_FLOAT_EQ(out.numbers().at("metallic"), 0.4f) << "only on a, t " << c.t;
        EXPECT_EQ(out.colors().at("glow"), Color(0.2f, 0.2f, 0.2f, 1)) << "only on b, t " << c.t;
        // The blend has to reach values() as well as the colour and number maps, since the two are
        // read separately.
        EXPECT_EQ(out.values().color, c.color) << "drawn as blended, t " << c.t;
        EXPECT_FLOAT_EQ(out.values().smoothness, c.smoothness) << "t " << c.t;
    }
}

TEST(Material, RunTimeMaterialTakesItsShaderOrFallsBackWithAWarning) {
    struct Case {
        const char* asked;
        const char* shader;
        std::size_t warnings;
    };
    // The second name lacks the last "a" of "procedural", so the lookup misses; the material must
    // then be a "standard" one with a single warning that quotes the name asked for.
    for (const Case c :
         {Case{"sky/procedural", "sky/procedural", 0}, Case{"sky/procedurl", "standard", 1}}) {
        Engine engine;
        engine.log().setQuietWarnings(true);
        Material& made = engine.scene().materials().create(c.asked);
        EXPECT_EQ(made.shader(), c.shader);
        // This compares how many properties there are, colours and numbers together, not their
        // names or values.
        EXPECT_EQ(made.colors().size() + made.numbers().size(),
                  Shaders::find(c.shader)->colors.size() + Shaders::find(c.shader)->numbers.size());
        // An ASSERT, because the check below reads element 0, which exists only when the count was
        // right.
        ASSERT_EQ(engine.log().warnings().size(), c.warnings) << c.asked;
        if (c.warnings) {
            EXPECT_THAT(engine.log().warnings()[0], HasSubstr(c.asked));
        }
    }
}

TEST(Material, SceneMaterialsAreSharedByNameOverTheShaderDefaults) {
    Engine engine;
    Scene& scene = test::loadText(engine, R"({
        "materials": {"Red": {"shader": "standard", "color": [1, 0, 0, 1], "smoothness": 0.2},
                      "Dusk": {"shader": "sky/procedural", "exposure": 2}},
        "render": {"sky": "Dusk"},
        "objects": [
            {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "Red"}]},
            {"name": "B", "components": [{"type": "MeshRenderer", "material": "Red"}]},
            {"name": "C", "components": [{"type": "MeshRenderer"}]}]})");
    // The pointers themselves are compared: objects naming the same material must share one
    // instance, so that a change to it shows on both.
    Material* red = scene.find("A")->get<MeshRenderer>()->material;
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(scene.find("B")->get<MeshRenderer>()->material, red);
    // Without a "material" key the pointer stays null; no default material is put in its place.
    EXPECT_EQ(scene.find("C")->get<MeshRenderer>()->material, nullptr);
    EXPECT_EQ(red->colors().at("color"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(red->numbers().at("smoothness"), 0.2f);
    // The scene text does not give metallic, so this 0 has to come from the shader's defaults, as
    // sunSize does for the sky below.
    EXPECT_FLOAT_EQ(red->numbers().at("metallic"), 0.0f);
    ASSERT_EQ(scene.render().sky, scene.materials().find("Dusk"));
    EXPECT_FLOAT_EQ(scene.render().sky->numbers().at("exposure"), 2.0f);
    EXPECT_FLOAT_EQ(scene.render().sky->numbers().at("sunSize"), 0.04f);
}

TEST(Material, DrawnValuesComeFromTheShaderDeclarationAndEveryChange) {
    struct Case {
        const char* shader;
        ShaderKind kind;
        Color color;
        float smoothness;
        float exposure;
    };
    // A property a shader lacks keeps the first declaring shader's default.
    for (const Case c :
         {Case{"standard", ShaderKind::Lit, {1, 1, 1, 1}, 0.5f, 1.3f},
          Case{"unlit", ShaderKind::Unlit, {1, 1, 1, 1}, 0.5f, 1.3f},
          Case{"sky/procedural", ShaderKind::ProceduralSky, {1, 1, 1, 1}, 0.5f, 1.3f}}) {
        const Material made("M", *Shaders::find(c.shader));
        EXPECT_EQ(made.values().kind, c.kind) << c.shader;
        EXPECT_EQ(made.values().color, c.color) << c.shader;
        EXPECT_FLOAT_EQ(made.values().smoothness, c.smoothness) << c.shader;
        EXPECT_FLOAT_EQ(made.values().exposure, c.exposure) << c.shader;
    }
    // Here the setters run after construction, so values() must follow later changes; groundColor
    // is left alone to show that setting its neighbours does not disturb it.
    Material sky("Sky", *Shaders::find("sky/procedural"));
    sky.setColor("skyTint", {0.1f, 0.2f, 0.3f, 1});
    sky.setNumber("sunSize", 0.2f);
    EXPECT_EQ(sky.values().skyTint, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(sky.values().sunSize, 0.2f);
    EXPECT_EQ(sky.values().groundColor, Color(0.37f, 0.35f, 0.34f, 1));
}

// Writes scene pieces into a fresh folder for a parser of its own.
class MaterialPieces : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder name is the same for each test of this fixture, so TearDown has to remove it
        // or pieces from one test would be found by the next.
        folder_ = std::filesystem::path(::testing::TempDir()) / "material-pieces";
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a parser opens the file.
        std::ofstream(folder_ / name) << text;
    }
    std::unique_ptr<Scene> build(Engine& engine, const std::string& text) {
        // The scene text itself is parsed from memory under the name "map.json"; the folder is
        // there for the pieces it includes.
        SceneParser parser({folder_});
        return SceneBuilder::build(engine,
                                   std::make_shared<SceneDesc>(parser.parseText(text, "map.json")));
    }
    std::filesystem::path folder_;
};

TEST_F(MaterialPieces, PiecesDeclareTheirMaterialsOnceAndNameTheirFileInErrors) {
    write("coin.json", R"({"materials": {"Gold": {"shader": "unlit", "color": [1, 0.8, 0, 1]}},
        "objects": [{"name": "Coin", "components": [{"type": "MeshRenderer", "material": "Gold"}]}]})");
    write("bad.json",
          R"({"materials": {"Blue": {"shader": "unlit", "color": "blue"}}, "objects": []})");
    // The piece comes in twice, at the root and under "Row", so its "Gold" is met twice and must
    // neither fail as a duplicate nor become two materials.
    Engine engine;
    auto scene = build(engine, R"({"objects": [{"include": "coin.json"}, {"name": "Row",
        "children": [{"include": "coin.json"}]}]})");
    EXPECT_EQ(scene->find("Row/Coin")->get<MeshRenderer>()->material,
              scene->materials().find("Gold"));
    try {
        // The returned scene is dropped because the call is expected to throw; reaching the next
        // line is the failure.
        build(engine, R"({"objects": [{"include": "bad.json"}]})");
        ADD_FAILURE() << "a bad colour in a piece loaded";
    } catch (const SceneError& error) {
        // The path starts at the root of the piece, not at the include in "map.json", so the
        // message leads to the file that holds the mistake.
        EXPECT_THAT(error.what(), HasSubstr("bad.json /materials/Blue/color: expected an array"));
    }
}

}  // namespace
}  // namespace laneshift
