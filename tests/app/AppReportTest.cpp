// The report's state, taken generically from the class tables and the engine's components.
#include <gtest/gtest.h>

#include "app/ReportWriter.hpp"
#include "platform/Animator.hpp"
#include "platform/Image.hpp"
#include "platform/SoundSource.hpp"
#include "platform/Statics.hpp"
#include "platform/Text.hpp"
#include "support/TestScene.hpp"

namespace laneshift {

// A behaviour with one field of each kind the report writes.
class Probe : public Component {
public:
    // Static, so it belongs to the process and not to one Engine. StaticsShowTheirCurrentValues
    // counts on it being 0 at its start and raises it to 1.
    static std::int32_t launches;
    std::int32_t count = 3;
    // Not exactly representable: widened to double it would print as 0.6000000238418579, which is
    // why the test compares the printed text.
    float speed = 0.6f;
    Vec3 offset{0.1f, 0, -2};
    std::vector<std::string> names{"a", "b"};
    // The scene text fills these pointers by object path. The declared type decides what the
    // report adds to path, active and position: Text brings its words, Image its fill and colour,
    // SoundSource its clip.
    Object* plain = nullptr;
    Text* label = nullptr;
    Image* bar = nullptr;
    SoundSource* horn = nullptr;
    Object* none = nullptr;
    // The names listed here are the keys used in the scene text and under "fields" in the report,
    // so renaming a member means changing the scenes and expectations below as well.
    FIELDS(Probe, count, speed, offset, names, plain, label, bar, horn, none)
    METHODS(Probe, launch)

    void launch() { ++launches; }
};
std::int32_t Probe::launches = 0;
// The static is listed apart from the fields and shows up in the report as "Probe.launches", class
// name first.
STATICS(Probe, launches)

namespace {

using nlohmann::json;

// Most values are chosen to differ from a plain default: Far is inactive, the horn is disabled,
// the bar is a quarter full. Label and Bar give no anchors, so they fill the 100 by 50 rect of UI.
constexpr const char* kScene = R"({"objects": [
    {"name": "Probe", "position": [1, 2, 3], "components": [{"type": "Probe",
        "plain": "Far", "label": "UI/Label", "bar": "UI/Bar", "horn": "Horn", "none": null}]},
    {"name": "Far", "active": false, "position": [0, 0, 9]},
    {"name": "UI", "components": [{"type": "UiRect", "anchorMin": [0.5, 0.5],
                                   "anchorMax": [0.5, 0.5], "offsetMax": [100, 50]}],
     "children": [
        {"name": "Label", "components": [{"type": "UiRect"}, {"type": "Text", "text": "Hi"}]},
        {"name": "Bar", "components": [{"type": "UiRect"},
                                       {"type": "Image", "color": [255, 0, 10, 128],
                                        "fillAmount": 0.25}]}]},
    {"name": "Horn", "components": [{"type": "SoundSource", "clip": "horn.wav",
                                     "enabled": false}]}]})";

// The test framework builds a new fixture for each test, so each one gets its own engine with the
// scene loaded and one frame played.
class AppReport : public ::testing::Test {
protected:
    void SetUp() override {
        test::loadText(engine, kScene);
        test::runFrames(engine, 1);
    }
    Engine engine;
};

TEST_F(AppReport, ListsOnlyBehavioursWithTheirObjectAndFields) {
    const json state = ReportWriter(engine).state();
    // An assertion that stops the test, because the next line indexes element 0 of a const array,
    // which is undefined when it is empty. The scene also holds Text, Image, UiRect and
    // SoundSource components, and none of them may be counted.
    ASSERT_EQ(state["behaviours"].size(), 1u) << state["behaviours"];
    const json& probe = state["behaviours"][0];
    EXPECT_EQ(probe["type"], "Probe");
    EXPECT_EQ(probe["object"], "Probe");
    // JSON numbers compare by value, so the integer 1 equals a reported 1.0. Where the written
    // form matters, the test compares dump() instead.
    EXPECT_EQ(probe["position"], json::array({1, 2, 3}));
    // The identity rotation as a quaternion, with w last.
    EXPECT_EQ(probe["rotation"], json::array({0, 0, 0, 1}));
    EXPECT_EQ(probe["blueprint"], "Probe");
    // Parts the object does not have are left out of the entry altogether, not written as null.
    EXPECT_FALSE(probe.contains("mesh") || probe.contains("collider") || probe.contains("body") ||
                 probe.contains("sources"));
    // Floats are the shortest text that reads back as the same float.
    EXPECT_EQ(probe["fields"]["speed"].dump(), "0.6");
    // Whole floats keep their ".0", so -2 is written -2.0 and stays recognisable as a float.
    EXPECT_EQ(probe["fields"]["offset"].dump(), "[0.1,0.0,-2.0]");
    EXPECT_EQ(probe["fields"]["count"], 3);
    EXPECT_EQ(probe["fields"]["names"], json::array({"a", "b"}));
}

TEST_F(AppReport, ReferencesShowWhatTheirObjectsHold) {
    // Copied by value, since state() returns a temporary and a reference to something inside it
    // would dangle after this statement.
    const json fields = ReportWriter(engine).state()["behaviours"][0]["fields"];
    // An inactive object is still found by its path, and a plain Object reference has exactly
    // these three entries.
    EXPECT_EQ(fields["plain"], json::parse(R"({"path": "Far", "active": false,
                                                "position": [0, 0, 9]})"));
    // The anchors of UI sit at the middle of a 1080 by 1920 screen, hence 540 and 960. With
    // offsetMax of 100 and 50 the rect is that wide and high, and Label fills it.
    EXPECT_EQ(fields["label"], json::parse(R"({"path": "UI/Label", "active": true,
        "position": [0, 0, 0], "text": "Hi", "rect": [540, 960, 100, 50]})"));
    EXPECT_EQ(fields["bar"], json::parse(R"({"path": "UI/Bar", "active": true,
        "position": [0, 0, 0], "fill": 0.25, "color": [255, 0, 10, 128],
        "rect": [540, 960, 100, 50]})"));
    EXPECT_EQ(fields["horn"]["source"], json::parse(R"({"enabled": false, "clip": "horn.wav"})"));
    EXPECT_TRUE(fields["none"].is_null());
}

TEST_F(AppReport, StaticsShowTheirCurrentValues) {
    // Calls launch() by way of the class table instead of directly, which takes launches from 0 to
    // 1.
    MethodBinding{engine.scene().find("Probe")->get<Probe>()->handle(),
                  Probe::classInfo().method("launch"), 0}
        .invoke(engine);
    EXPECT_EQ(ReportWriter(engine).state()["statics"]["Probe.launches"], 1);
    // This engine has no scene loaded, yet its report must still list the static, and with its
    // initial 0 although the call above left it at 1.
    Engine fresh;
    EXPECT_EQ(ReportWriter(fresh).state()["statics"]["Probe.launches"], 0);
}

TEST(AppReportEngineParts, ShowWhatTheEngineComponentsHoldAndPlayed) {
    Engine engine;
    auto& scene = test::loadText(engine, R"({
        "materials": {"Red": {"shader": "standard", "color": [1, 0, 0, 1]},
                      "Dusk": {"shader": "sky/procedural", "exposure": 0.5}},
        "render": {"sun": "Sun", "fog": true, "fogDensity": 0.02, "fogColor": [0.1, 0.2, 0.3, 1],
                   "sky": "Dusk"},
        "objects": [
        {"name": "Cube", "components": [{"type": "Probe", "plain": null, "label": null,
                                         "bar": null, "horn": null, "none": null},
            {"type": "MeshRenderer", "material": "Red"}, {"type": "BoxCollider", "isTrigger": true},
            {"type": "RigidBody", "useGravity": false, "isKinematic": true},
            {"type": "Animator", "parameters": ["left", "die"]}],
         "children": [{"name": "Ding", "components": [{"type": "SoundSource", "clip": "ding"}]}]},
        {"name": "Sun", "components": [{"type": "Light", "intensity": 0.8}]}]})");
    // The frame runs before the two calls below, so the report shows exactly what they set, with
    // no later frame to alter it.
    test::runFrames(engine, 1);
    scene.find("Cube")->get<Animator>()->setBool("die", true);
    // Played after one frame has run, and reported below as frame 0: frames count from 0 and the
    // sound belongs to the one just finished.
    scene.find("Cube/Ding")->get<SoundSource>()->play();
    const json state = ReportWriter(engine).state();
    const json& cube = state["behaviours"][0];
    EXPECT_EQ(cube["mesh"], json::parse(R"({"enabled": true, "material": "Red"})"));
    EXPECT_EQ(cube["collider"], json::parse(R"({"enabled": true, "isTrigger": true})"));
    EXPECT_EQ(cube["body"], json::parse(R"({"useGravity": false, "isKinematic": true,
                                            "velocity": [0, 0, 0]})"));
    // The source sits on the child Ding, not on Cube itself. Sources are gathered from below the
    // behaviour's object and keyed by their full path.
    EXPECT_EQ(cube["sources"], json::parse(R"({"Cube/Ding": {"enabled": true, "clip": "ding"}})"));
    // Both parameters appear, including "left", which was never set and so reads false.
    EXPECT_EQ(state["animators"], json::parse(R"({"Cube": {"left": false, "die": true}})"));
    EXPECT_EQ(state["sounds"], json::parse(R"([{"frame": 0, "object": "Cube/Ding",
                                               "clip": "ding"}])"));
    EXPECT_EQ(state["render"]["sun"]["path"], "Sun");
    EXPECT_EQ(state["render"]["sun"]["intensity"].dump(), "0.8");
    EXPECT_EQ(state["render"]["fogColor"].dump(), "[0.1,0.2,0.3,1.0]");
    EXPECT_EQ(state["render"]["sky"]["material"], "Dusk");
    EXPECT_EQ(state["render"]["sky"]["properties"]["exposure"].dump(), "0.5");
}

}  // namespace
}  // namespace laneshift
