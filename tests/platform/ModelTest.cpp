// The rendering and sound data of scenes: mistakes in it, render settings, and what played.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Engine.hpp"
#include "platform/Light.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/SoundSource.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

using ::testing::HasSubstr;

// Methods of each kind for buttons to bind.
class ModelTarget : public Component {
public:
    // There are no fields to load; the scenes below need this component just for the three method
    // names, which differ in the argument they take: none, an int and a bool.
    FIELDS(ModelTarget)
    METHODS(ModelTarget, hit, pick, flag)
    void hit() {}
    void pick(int) {}
    void flag(bool) {}
};

// One object "A" with `components`, a target, a sun without a light, and the root `sections`.
std::string sceneWith(const std::string& components, const std::string& sections = "") {
    // The comma is added only when there are sections: an empty string gives {"objects": ...},
    // while "render" text gives {"render": ..., "objects": ...}. An unconditional comma would make
    // the JSON invalid.
    return "{" + sections + (sections.empty() ? "" : ", ") + R"("objects": [
        {"name": "A", "components": [)" +
           components + R"(]},
        {"name": "Target", "components": [{"type": "ModelTarget"}]}, {"name": "Sun"}]})";
}

TEST(ModelScene, MistakesNameTheFileTheJsonPathAndWhatWasExpected) {
    // This ends with a comma so that it can go in front of a button. The button then sits at index
    // 1, which is why those messages say /components/1, while the button without a rect is
    // reported at /components/0.
    const std::string rect = R"({"type": "UiRect"}, )";
    struct Case {
        std::string scene;
        const char* message;
    };
    // Each entry holds one mistake, since loading stops at the first error thrown. Messages are
    // matched as fragments, so an entry may leave out the file name or the tail of a long list.
    const Case cases[] = {
        {sceneWith("", R"("materials": {"Red": {"shader": "standard", "color": [1, 0, 0]}})"),
         "bad.json /materials/Red/color: expected an array of 4 numbers"},
        {sceneWith("", R"("materials": {"Red": {"shader": "toon"}})"),
         "bad.json /materials/Red/shader: expected a known shader (\"standard\", \"unlit\""},
        {sceneWith("", R"("materials": {"Red": {"shader": "unlit", "smoothness": 1}})"),
         "bad.json /materials/Red/smoothness: expected a property of unlit (color)"},
        {sceneWith("", R"("materials": {"Red": {"color": [1, 0, 0, 1]}})"),
         "bad.json /materials/Red: expected a material {\"shader\""},
        {sceneWith(R"({"type": "MeshRenderer", "material": "Blue"})"),
         "bad.json /objects/0/components/0/material: expected a material declared in "
         "\"materials\", not \"Blue\""},
        {sceneWith(R"({"type": "MeshRenderer", "mesh": "cone"})"),
         "bad.json /objects/0/components/0/mesh: expected one of \"cube\", \"plane\", \"sphere\", "
         "\"cylinder\", \"capsule\", \"quad\", not \"cone\""},
        {sceneWith(rect + R"({"type": "Button", "target": "Target", "method": "jump"})"),
         "bad.json /objects/0/components/1/method: expected a method of a component of Target, "
         "not \"jump\""},
        {sceneWith(rect +
                   R"({"type": "Button", "target": "Target", "method": "flag", "argument": 1})"),
         "bad.json /objects/0/components/1/argument: expected a true or false argument for "
         "ModelTarget.flag"},
        {sceneWith(rect +
                   R"({"type": "Button", "target": "Target", "method": "hit", "argument": 1})"),
         "/objects/0/components/1/argument: expected no argument for ModelTarget.hit"},
        {sceneWith(rect + R"({"type": "Button", "target": null, "method": "hit"})"),
         "/objects/0/components/1/target: expected the object holding the method"},
        {sceneWith(R"({"type": "Button", "target": "Target", "method": "hit"})"),
         "bad.json /objects/0/components/0: expected a UiRect on the button's object"},
        {sceneWith(R"({"type": "Text", "alignment": "middle"})"),
         "/objects/0/components/0/alignment: expected one of \"left\", \"center\", \"right\""},
        {sceneWith(R"({"type": "Animator", "parameters": ["down"], "poses": {"slide": {}}})"),
         "/objects/0/components/0/poses/slide: expected a pose named after a parameter"},
        {sceneWith(
             R"({"type": "Animator", "parameters": ["down"], "poses": {"down": {"size": [1, 1, 1]}}})"),
         "/objects/0/components/0/poses/down/size: expected a pose value"},
        {sceneWith(
             R"({"type": "Animator", "parameters": ["down"], "poses": {"down": {"colliderSize": [1, 1, 1]}}})"),
         "/objects/0/components/0/poses/down: expected a BoxCollider on the object"},
        {sceneWith("", R"("render": {"sun": "Sun"})"),
         "bad.json /render/sun: expected a reference to Sun: the object has no Light"},
        {sceneWith("", R"("render": {"fogDensty": 0.1})"),
         "bad.json /render/fogDensty: expected a render setting"},
        {sceneWith("", R"("render": {"sky": "Dusk"})"),
         "bad.json /render/sky: expected a material declared in \"materials\", not \"Dusk\""},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps a load that failed halfway from affecting the next one.
        Engine engine;
        try {
            // The last argument names the text, and the messages are expected to begin with it.
            test::loadText(engine, c.scene, 0, "bad.json");
            ADD_FAILURE() << "loaded: " << c.scene;
        } catch (const SceneError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

TEST(ModelRender, SunComesFromTheRenderSectionAndGoesWithItsObject) {
    Engine engine;
    // The "render" section comes before "objects" in the text, yet its sun names an object nested
    // in "World", so the reference has to be resolved after the objects exist.
    Scene& scene = test::loadText(engine, R"({
        "render": {"sun": "World/Sun", "fog": true, "fogDensity": 0.02, "fogColor": [0.1, 0.2, 0.3, 1]},
        "objects": [{"name": "World", "children": [{"name": "Sun", "components": [
            {"type": "Light", "intensity": 0.8, "shadowStrength": 0.5}]}]}]})");
    Light* sun = scene.render().sun();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun, scene.find("World/Sun")->get<Light>());
    EXPECT_TRUE(scene.render().fog);
    EXPECT_FLOAT_EQ(scene.render().fogDensity, 0.02f);
    EXPECT_EQ(scene.render().fogColor, Color(0.1f, 0.2f, 0.3f, 1));
    // The parent is destroyed, not the sun itself, so the light must go along with its ancestor.
    // The frame run afterwards gives the removal time to take effect before sun() is asked again;
    // the old pointer is not used from here on.
    scene.find("World")->destroy();
    test::runFrames(engine, 1);
    EXPECT_EQ(scene.render().sun(), nullptr);
}

TEST(ModelPlayback, RecordsEveryPlayButNoneFromADisabledOrInactiveSource) {
    Engine engine;
    Scene& scene = test::loadText(engine, R"({"objects": [
        {"name": "Coin", "components": [{"type": "SoundSource", "clip": "coin.wav"},
                                        {"type": "ParticleEffect"}]},
        {"name": "Muted", "components": [{"type": "SoundSource", "clip": "hit.wav", "enabled": false}]},
        {"name": "Hidden", "active": false, "components": [{"type": "SoundSource", "clip": "x.wav"},
                                                           {"type": "ParticleEffect"}]}]})");
    // Frames are counted from 0, so after three of them the plays below are recorded under frame
    // 2, and after two more under frame 4.
    test::runFrames(engine, 3);
    for (const char* name : {"Coin", "Muted", "Hidden"}) {
        // play() is called directly on sources that are disabled or on an inactive object, so the
        // refusal has to happen inside the call and not in whoever calls it.
        scene.find(name)->get<SoundSource>()->play();
        // "Muted" has no particle effect, hence the null check.
        if (auto* effect = scene.find(name)->get<ParticleEffect>()) effect->play();
    }
    test::runFrames(engine, 2);
    // Playing the same clip again must add a second record and not replace or merge with the
    // first.
    scene.find("Coin")->get<SoundSource>()->play();
    // The whole list is compared, so a record from "Muted" or "Hidden" would fail the test just as
    // a missing one from "Coin" would.
    EXPECT_EQ(engine.playback().sounds(),
              (std::vector<SoundPlay>{{2, "Coin", "coin.wav"}, {4, "Coin", "coin.wav"}}));
    EXPECT_EQ(engine.playback().particles(), (std::vector<ParticlePlay>{{2, "Coin"}}));
}

}  // namespace
}  // namespace laneshift
