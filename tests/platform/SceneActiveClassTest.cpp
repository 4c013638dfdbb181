// The scene's per-class lists of active components, which per-frame readers walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Checks that the scene's list for a component class holds the active, started components of that
// class in scene order. Each test loads a scene, runs a frame so that components start, and
// compares the names of the objects listed. The list is taken once by reference and read again
// after changes, so it has to follow the scene by itself.
class Probe : public Component {
public:
    int unused = 0;
    FIELDS(Probe, unused)
};

class OtherProbe : public Component {
public:
    int unused = 0;
    FIELDS(OtherProbe, unused)
};

std::vector<std::string> namesOf(const ActiveList& list) {
    std::vector<std::string> out;
    list.forEach([&](const Component& c) { out.push_back(c.object().name()); });
    return out;
}

using Names = std::vector<std::string>;

TEST(SceneActiveClass, ListsExactlyTheActiveStartedComponentsOfTheClassInSceneOrder) {
    Engine engine;
    Scene& scene = test::loadText(engine, R"({"objects": [
        {"name": "A", "components": [{"type": "Probe"}]},
        {"name": "Off", "active": false, "children": [
            {"name": "B", "components": [{"type": "Probe"}]}]},
        {"name": "C", "components": [{"type": "OtherProbe"}]},
        {"name": "D", "components": [{"type": "OtherProbe"}, {"type": "Probe"}]}]})");
    const ActiveList& probes = scene.active(Probe::classInfo());
    EXPECT_TRUE(namesOf(probes).empty()) << "nothing is listed before it starts";
    test::runFrames(engine, 1);
    // B is left out because its parent is inactive. D carries both classes and so appears in both
    // lists.
    EXPECT_EQ(namesOf(probes), (Names{"A", "D"}));
    EXPECT_EQ(namesOf(scene.active(OtherProbe::classInfo())), (Names{"C", "D"}));

    // Switched off and on again, A keeps its place; B joins in file order; D leaves when destroyed.
    scene.find("A")->setActive(false);
    scene.find("Off")->setActive(true);
    scene.find("D")->destroy();
    // Read before another frame runs: A and D have left at once, while B is switched on but has
    // not started yet.
    EXPECT_EQ(namesOf(probes), (Names{}));
    scene.find("A")->setActive(true);
    test::runFrames(engine, 1);
    EXPECT_EQ(namesOf(probes), (Names{"A", "B"}));
    EXPECT_EQ(namesOf(scene.active(OtherProbe::classInfo())), (Names{"C"}));
}

TEST(SceneActiveClass, AClassWithNothingActiveHasAnEmptyList) {
    Engine engine;
    Scene& scene = test::loadText(engine, R"({"objects": [
        {"name": "Off", "active": false, "components": [{"type": "OtherProbe"}]}]})");
    test::runFrames(engine, 1);
    EXPECT_TRUE(namesOf(scene.active(OtherProbe::classInfo())).empty());
    // No object in this scene has a Probe, and asking for its list still gives an empty one.
    EXPECT_TRUE(namesOf(scene.active(Probe::classInfo())).empty());
}

}  // namespace
}  // namespace laneshift
