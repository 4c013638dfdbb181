// Zones: the sun, fog and sky drifting to a zone's values on entry and back on exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/ZoneEffect.hpp"
#include "platform/Engine.hpp"
#include "platform/Light.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

using ::testing::HasSubstr;

// A sun, a day sky and a dusk sky, the cube (layer Player, no gravity) far from two zones that
// overlap around z = 10: A from 5 to 15 and B from 9 to 19. `zoneA` and `zoneB` add fields.
std::string zoneScene(const std::string& zoneA, const std::string& zoneB = "") {
    std::string text = R"({
      "materials": {"Day": {"shader": "sky/procedural", "skyTint": [0.3, 0.5, 0.9, 1], "exposure": 1},
                    "Dusk": {"shader": "sky/procedural", "skyTint": [0.9, 0.3, 0.1, 1], "exposure": 3}},
      "render": {"sun": "Sun", "fog": true, "fogDensity": 0, "fogColor": [1, 1, 1, 1], "sky": "Day"},
      "objects": [
        {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "intensity": 1}]},
        {"name": "Night", "rotation": [-20, 90, 0], "components": [
          {"type": "Light", "intensity": 0.2, "color": [0.2, 0.2, 0.6, 1], "shadowStrength": 0}]},
        {"name": "Cube", "layer": "Player", "position": [0, 0, -20], "components": [
          {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"}]},
        {"name": "A", "position": [0, 0, 10], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 10]},
          {"type": "ZoneEffect", "AltFogDensity": 1, "AltFogColor": [0, 0, 0, 1], ZONE_A}]})";
    // The text starts with a comma because it continues the objects array, which stays open until
    // the closing brackets are added below.
    if (!zoneB.empty())
        text += R"(,
        {"name": "B", "position": [0, 0, 14], "components": [
          {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 10]},
          {"type": "ZoneEffect", ZONE_B}]})";
    text += "]}";
    auto put = [&](const std::string& mark, const std::string& fields) {
        // Each mark follows a comma in the JSON, so replacing it with nothing would leave a
        // trailing comma. An empty zoneA therefore becomes a real field.
        const std::string value = fields.empty() ? R"("UseSky": true)" : fields;
        text.replace(text.find(mark), mark.size(), value);
    };
    put("ZONE_A", zoneA);
    // Without zone B its mark is not in the text; find() would return npos and replace() would
    // throw std::out_of_range.
    if (!zoneB.empty()) put("ZONE_B", zoneB);
    return text;
}

class Zones : public ::testing::Test {
protected:
    Engine engine;
    // Null until load() has run. The helpers below dereference it, so each test calls load()
    // first.
    Scene* scene = nullptr;

    void load(const std::string& zoneA, const std::string& zoneB = "") {
        engine.log().setQuietWarnings(true);
        scene = &test::loadText(engine, zoneScene(zoneA, zoneB));
        // These frames let the zones start, so that their saved values and working skies are in
        // place before a test changes anything.
        test::runFrames(engine, 2);
    }
    // Puts the cube at z and lets physics report what it entered or left.
    void cubeTo(float z, int frames = 3) {
        scene->find("Cube")->setPosition({0, 0, z});
        test::runFrames(engine, frames);
    }
    ZoneEffect& zone(const char* name) { return *scene->find(name)->get<ZoneEffect>(); }
    RenderSettings& render() { return scene->render(); }
    Light& sun() { return *scene->find("Sun")->get<Light>(); }
};

TEST(ZoneDrift, FogDriftsAsTheFractionGrowsWithGameTime) {
    struct Case {
        double fps;
        float gapAfter2s, gapAfter4s;
    };
    // The fraction t grows by 0.01 x frame time, and each frame closes t of the remaining gap. At
    // 60 fps the fractions of 120 frames add up to 0.01 / 60 x 120 x 121 / 2 = 1.21, leaving about
    // exp(-1.21) = 0.30. At 30 fps the 60 frames add up to only 0.61, leaving about 0.54. The
    // drift thus depends on the frame rate, and each rate has its own expected gaps.
    for (const Case c : {Case{60, 0.30f, 0.0082f}, Case{30, 0.55f, 0.09f}}) {
        Engine fresh;
        Scene& s = test::loadText(fresh, zoneScene(""));
        ZoneEffect& a = *s.find("A")->get<ZoneEffect>();
        // The transition is started by hand while the cube stays at z = -20, outside the zone, so
        // no entry or exit can interfere.
        a.start(a.AltFogTrans());
        test::runFrames(fresh, static_cast<int>(2 * c.fps), c.fps);
        EXPECT_NEAR(1 - s.render().fogDensity, c.gapAfter2s, 0.02) << c.fps << " fps, 2 s";
        test::runFrames(fresh, static_cast<int>(2 * c.fps), c.fps);
        EXPECT_NEAR(1 - s.render().fogDensity, c.gapAfter4s, 0.005) << c.fps << " fps, 4 s";
        if (c.fps == 60) {
            EXPECT_LT(1 - s.render().fogDensity, 0.01);
        }
    }
}

TEST_F(Zones, AtTimeScaleZeroTheReachedFractionKeepsBeingApplied) {
    load("");
    zone("A").start(zone("A").AltFogTrans());
    test::runFrames(engine, 120);
    // Taken just before the clock stops, so the ratio below covers only the 60 frames at scale 0.
    // Had the drift stopped with the clock, the ratio would be 1; 0.98 to the power 60 is about
    // 0.30.
    const float gap = 1 - render().fogDensity;
    engine.time().setScale(0);
    test::runFrames(engine, 60);
    // t stands at about 120 frames x 0.01 / 60 = 0.02; each frame closes that much of the gap.
    EXPECT_NEAR((1 - render().fogDensity) / gap, std::pow(0.98, 60), 0.01);
}

TEST_F(Zones, EntryDrivesFogSunAndSkyAndExitBringsThemBack) {
    load(R"("AlternateLight": "Night", "AlternateSky": "Dusk", "TransTime": 5)");
    EXPECT_FALSE(scene->find("Night")->activeSelf()) << "the alternate light is only read";
    const Quat sunAtStart = scene->find("Sun")->rotation();
    // TransTime works as a rate: at 5 the fraction grows by 5 / 60 a frame and reaches 1 after
    // about 12 frames, so 300 frames are ample for the values to settle.
    cubeTo(10, 300);
    EXPECT_NEAR(render().fogDensity, 1, 1e-3);
    EXPECT_NEAR(sun().intensity, 0.2f, 1e-3);
    EXPECT_NEAR(sun().shadowStrength, 0, 1e-3);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(
        std::abs(glm::dot(scene->find("Sun")->rotation(), scene->find("Night")->rotation())), 1,
        1e-4);
    EXPECT_NEAR(render().sky->numbers().at("exposure"), 3, 1e-3);
    // This compares pointers. The zone blends towards Dusk in a material of its own, which is why
    // Day can still be checked as unchanged at the end.
    EXPECT_NE(render().sky, scene->materials().find("Dusk")) << "the working sky is driven";
    cubeTo(-20, 300);
    EXPECT_NEAR(render().fogDensity, 0, 1e-3);
    EXPECT_NEAR(render().fogColor.r, 1, 1e-3);
    EXPECT_NEAR(sun().intensity, 1, 1e-3);
    EXPECT_NEAR(std::abs(glm::dot(scene->find("Sun")->rotation(), sunAtStart)), 1, 1e-4);
    EXPECT_NEAR(render().sky->numbers().at("exposure"), 1, 1e-3);
    EXPECT_EQ(scene->materials().find("Day")->numbers().at("exposure"), 1) << "never changed";
}

// The look follows the order of entries and exits, not the position alone: z = 12 gives 0.5 when
// reached from A, but 1 when reached from B, because the last event is then A's entry.
TEST_F(Zones, TheLastEntryOrExitDecidesBetweenTwoZones) {
    load(R"("TransTime": 5)", R"("TransTime": 5, "AltFogDensity": 0.5)");
    cubeTo(7, 300);
    EXPECT_NEAR(render().fogDensity, 1, 1e-3) << "inside A";
    cubeTo(12, 300);
    EXPECT_NEAR(render().fogDensity, 0.5, 1e-3) << "then into B as well: B's entry stops A's";
    // A's exit drifts to the density from the start, 0, and not to B's 0.5, even though the cube
    // is still inside B.
    cubeTo(17, 300);
    EXPECT_NEAR(render().fogDensity, 0, 1e-3) << "out of A, still in B: A's exit returns";
    cubeTo(12, 300);
    EXPECT_NEAR(render().fogDensity, 1, 1e-3) << "back into A";
}

// At a rate of 0 the fraction stays at 0, so each frame closes none of the gap. The values are
// untouched rather than nearly so, which allows exact comparisons.
TEST_F(Zones, ATransTimeOfZeroNeverChangesAnything) {
    load(R"("TransTime": 0, "AlternateLight": "Night", "AlternateSky": "Dusk")");
    const float exposure = render().sky->numbers().at("exposure");
    cubeTo(10, 600);
    EXPECT_EQ(render().fogDensity, 0);
    EXPECT_EQ(sun().intensity, 1);
    EXPECT_EQ(render().sky->numbers().at("exposure"), exposure);
}

TEST_F(Zones, AnExitReturnsTheLightWhateverUseLightSays) {
    load(R"("UseLight": false, "AlternateLight": "Night", "TransTime": 5)");
    // Set after load(), when the zone has already saved the intensity 1. The 3 therefore tells an
    // untouched light from one that was pulled back.
    sun().intensity = 3;
    cubeTo(10, 100);
    EXPECT_EQ(sun().intensity, 3) << "no light transition on entry";
    cubeTo(-20, 300);
    EXPECT_NEAR(sun().intensity, 1, 1e-3) << "the exit pulls it back to the value at creation";
}

TEST(ZoneLayer, OnlyObjectsOfTheNamedLayerCount) {
    for (const char* layer : {R"("Layer": "Nope")", R"("Layer": "")"}) {
        Engine fresh;
        fresh.log().setQuietWarnings(true);
        Scene& s = test::loadText(fresh, zoneScene(std::string(layer) + R"(, "TransTime": 5)"));
        // The cube sits in the middle of A for 300 frames at the fast rate, so a density still at
        // 0 means the entry was not counted.
        s.find("Cube")->setPosition({0, 0, 10});
        test::runFrames(fresh, 300);
        EXPECT_EQ(s.render().fogDensity, 0) << layer;
    }
}

TEST_F(Zones, QuitPutsBackTheSkyFoundAtCreationAndALaterZoneSavesTheWorkingSky) {
    // B needs a field here, since an empty second argument would leave it out of the scene.
    load("", R"("UseSky": true)");
    Material* day = scene->materials().find("Day");
    EXPECT_NE(render().sky, day) << "B's working sky is installed";
    // The two checks go together: a different material object, but with the same tint as Day until
    // a transition drives it.
    EXPECT_EQ(render().sky->colors().at("skyTint"), day->colors().at("skyTint"));
    engine.quit();
    test::runFrames(engine, 1);
    // A puts back Day, then B puts back what it found: A's working sky.
    EXPECT_NE(render().sky, day);
    EXPECT_EQ(render().sky->numbers().at("exposure"), 1);
}

TEST(ZonesWithoutSunOrSky, WarnOnceNamingTheZoneAndDriveTheFog) {
    Engine engine;
    engine.log().setQuietWarnings(true);
    // The scene names neither a sun nor a sky. The cube and Mist have no position of their own, so
    // they overlap from the start and the entry happens without moving anything.
    Scene& scene = test::loadText(engine, R"({"render": {"fog": true}, "objects": [
        {"name": "Cube", "layer": "Player", "components": [
          {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"}]},
        {"name": "Zones", "children": [{"name": "Mist", "components": [
          {"type": "BoxCollider", "isTrigger": true},
          {"type": "ZoneEffect", "AltFogDensity": 0.5, "TransTime": 5}]}]}]})");
    test::runFrames(engine, 300);
    // Quiet mode still collects warnings in the list read here. A count of 1 after 300 frames
    // shows that the zone does not repeat it every frame.
    ASSERT_EQ(engine.log().warnings().size(), 1u);
    EXPECT_THAT(engine.log().warnings()[0], HasSubstr("[scene]"));
    EXPECT_THAT(engine.log().warnings()[0], HasSubstr("Zones/Mist"));
    EXPECT_THAT(engine.log().warnings()[0], HasSubstr("no sun light and no sky material"));
    EXPECT_NEAR(scene.render().fogDensity, 0.5, 1e-3);
    EXPECT_EQ(scene.render().sky, nullptr);
}

}  // namespace
}  // namespace laneshift
