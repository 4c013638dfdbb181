// The contact clean-up: which overlapping objects platform pieces, billboards and coins remove,
// called hook by hook and met in small scenes with real physics.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Calls onContact by hand, so no collider or physics step is involved and each row tests the rule
// alone. The object is looked up by path first and then given the row's name and tag, which lets
// one scene text serve for the whole table.
TEST(PlatformController, RemovesOverlappingObstaclesAndPickupsButNotPlatformParts) {
    struct Case {
        std::string platform, other;  // `other` by path: where it hangs decides its parent
        std::string name, tag;
        bool destroyed;
    };
    // Read in pairs, the rows show what decides. latform1 removes a loose "Enemy" or "x2" but
    // spares one whose own name or whose parent's name contains "latform"; under Box the rock
    // goes. sea1 leaves "Enemy" alone and still removes "x2". Tags compare with case, so "enemy"
    // stays.
    const Case cases[] = {
        {"latform1", "Loose", "Rock", "Enemy", true},  // no parent at all: removed
        {"latform1", "latform1/Own", "Rock", "Enemy", false},
        {"latform1", "latform2/Part", "Rock", "Enemy", false},
        {"latform1", "Box/Part", "Rock", "Enemy", true},
        {"latform1", "Loose", "Rock latform", "Enemy", false},
        {"latform1", "Loose", "Star", "x2", true},
        {"latform1", "latform1/Own", "Star", "x2", false},
        {"latform1", "Loose", "Coin", "coin", false},
        {"latform1", "Loose", "Rock", "enemy", false},
        {"sea1", "Loose", "Rock", "Enemy", false},
        {"sea1", "Loose", "Star", "x2", true},
        {"sea1", "Loose", "Star latform", "x2", false},
    };
    // A new engine and scene for each row, because a contact may destroy the object and the
    // renaming would break the next row's path lookup.
    for (const Case& c : cases) {
        Engine engine;
        auto& scene = test::loadText(engine, R"({"objects": [
            {"name": "latform1", "components": [{"type": "PlatformController"}],
             "children": [{"name": "Own"}]},
            {"name": "sea1", "components": [{"type": "PlatformController"}]},
            {"name": "latform2", "children": [{"name": "Part"}]},
            {"name": "Box", "children": [{"name": "Part"}]},
            {"name": "Loose"}]})");
        // The lookup has to come before setName: c.other is the path in the scene text, and its
        // last part no longer matches once the object is renamed.
        Object& other = *scene.find(c.other);
        other.setName(c.name);
        other.setTag(c.tag);
        // The hook is reached through the Component base, so the test needs no header of the
        // concrete class.
        scene.find(c.platform)->get<Component>()->onContact(other);
        // No frame runs between the hook and this check, so the hook itself must have marked the
        // object destroyed by the time it returns.
        EXPECT_EQ(other.destroyed(), c.destroyed)
            << c.name << " (" << c.tag << ") at " << c.other << " touching " << c.platform;
    }
}

// Entering the volume is milder than a solid contact: "x2" is made inactive but stays in the
// scene, where onContact from the same sea1 destroys it. "Enemy" and "coin" stay active.
TEST(PlatformController, SwitchesOffPickupsEnteringItsVolume) {
    for (const char* tag : {"x2", "Enemy", "coin"}) {
        Engine engine;
        auto& scene = test::loadText(engine, R"({"objects": [
            {"name": "sea1", "components": [{"type": "PlatformController"}]},
            {"name": "Thing", "tag": ")" + std::string(tag) +
                                                 R"("}]})");
        Object& thing = *scene.find("Thing");
        scene.find("sea1")->get<Component>()->onTriggerEnter(thing);
        EXPECT_EQ(thing.activeSelf(), std::string(tag) != "x2") << tag;
        EXPECT_FALSE(thing.destroyed()) << tag;
    }
}

// The exemption is a substring match that ignores case: "myPlaYer2" contains "player" and
// "UNDERGROUND" contains "ground", so both stay, while "Grund" matches neither and goes. No tag is
// set, so the name alone decides here.
TEST(BillboardController, RemovesAllButThePlayerAndTheGroundInAnyCase) {
    struct Case {
        std::string name;
        bool destroyed;
    };
    for (const Case& c :
         {Case{"Coin", true}, Case{"Rock", true}, Case{"PLAYER", false}, Case{"myPlaYer2", false},
          Case{"Ground tile", false}, Case{"UNDERGROUND", false}, Case{"Grund", true}}) {
        // Both hooks must follow the same rule, so each name goes through a solid contact and a
        // trigger entry, each time in a fresh scene.
        for (const bool trigger : {false, true}) {
            Engine engine;
            auto& scene = test::loadText(engine, R"({"objects": [
                {"name": "Billboard", "components": [{"type": "BillboardController"}]},
                {"name": "Other"}]})");
            Object& other = *scene.find("Other");
            other.setName(c.name);
            Component& billboard = *scene.find("Billboard")->components().front();
            trigger ? billboard.onTriggerEnter(other) : billboard.onContact(other);
            EXPECT_EQ(other.destroyed(), c.destroyed) << c.name << (trigger ? " entering" : "");
            EXPECT_FALSE(scene.find("Billboard")->destroyed());
        }
    }
}

// Two outcomes are checked for each entry, because either side may go: the coin removes the other
// object, or a platform's arrival removes the coin. In no row do both go.
TEST(CleanCoin, RemovesWhatEntersExceptThePlayerAndPlatformsAndGoesWhenAPlatformComes) {
    struct Case {
        int index;
        std::string other;
        bool otherDestroyed, coinDestroyed;
    };
    // The player is matched exactly: "player" and "Player " with a trailing space are removed.
    // Platforms match by substring, so "Platform" counts through its "latform". In scenes 6 and 12
    // the rock is spared, yet a platform in scene 6 still removes the coin; scene 11 behaves like
    // scene 1.
    const Case cases[] = {
        {1, "Rock", true, false},    {1, "Player", false, false},  {1, "player", true, false},
        {1, "Player ", true, false}, {1, "latform3", false, true}, {1, "Platform", false, true},
        {6, "Rock", false, false},   {12, "Rock", false, false},   {6, "latform3", false, true},
        {11, "Rock", true, false},
    };
    for (const Case& c : cases) {
        Engine engine;
        // The build index goes in with the scene text because the coin's rule depends on the
        // loaded scene's index.
        auto& scene = test::loadText(engine, R"({"objects": [
            {"name": "Coin", "tag": "coin", "components": [{"type": "CleanCoin"}]},
            {"name": "Other"}]})",
                                     c.index);
        Object& other = *scene.find("Other");
        other.setName(c.other);
        Object& coin = *scene.find("Coin");
        coin.get<Component>()->onTriggerEnter(other);
        // The quotes make the trailing space of "Player " visible in a failure message.
        const std::string label = "\"" + c.other + "\" in scene " + std::to_string(c.index);
        EXPECT_EQ(other.destroyed(), c.otherDestroyed) << label;
        EXPECT_EQ(coin.destroyed(), c.coinDestroyed) << label;
    }
}

// Bodies as the track's templates carry them: obstacles a dynamic body without gravity, so their
// solid contacts are reported; coins and pickups a kinematic body under a trigger volume.
constexpr const char* kObstacle =
    R"({"type": "MoveEnemy"}, {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"})";
// The same body as kObstacle without MoveEnemy, for objects that should meet something from where
// they are placed instead of being carried to it.
constexpr const char* kBarrier =
    R"({"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider"})";

// Removal is checked through real contacts here, both for an overlap present from the start and
// for one that arises by movement.
TEST(TrackContacts, APlatformPieceRemovesTheObstaclesItMeetsButNotItsOwn) {
    Engine engine;
    // The piece is 6 deep, so it reaches from z -3 to 3: Barrier's centre at 2.5 is inside from
    // the start, while Rock at 8 has to be carried in. Ramp overlaps too but is the piece's child.
    // latform2 has a collider and no PlatformController, so that class has no part in switching
    // Star off.
    auto& scene = test::loadText(engine, std::string(R"({"objects": [
        {"name": "latform1", "position": [0, 0, 0], "components": [
            {"type": "PlatformController"}, {"type": "BoxCollider", "size": [3, 1, 6]}],
         "children": [{"name": "Ramp", "tag": "Enemy", "position": [0, 0.3, 0], "components": [)") +
                                             kBarrier + R"(]}]},
        {"name": "Rock", "tag": "Enemy", "position": [0, 0, 8], "components": [)" +
                                             kObstacle +
                                             R"(]},
        {"name": "Barrier", "tag": "Enemy", "position": [0, 0, 2.5], "components": [)" +
                                             kBarrier + R"(]},
        {"name": "latform2", "position": [10, 0, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Star", "tag": "x2", "position": [10, 0, 12], "rotation": [-90, 0, 0],
         "components": [{"type": "MoveX2"}, {"type": "RigidBody", "isKinematic": true},
                        {"type": "BoxCollider", "isTrigger": true}]}]})");
    // Sixty frames at the default rate are one second of game time, enough for Rock and Star to
    // travel to their pieces.
    test::runFrames(engine, 60);
    EXPECT_EQ(scene.find("Barrier"), nullptr) << "an obstacle overlapping the piece";
    EXPECT_EQ(scene.find("Rock"), nullptr) << "an obstacle carried into the piece";
    EXPECT_NE(scene.find("latform1/Ramp"), nullptr) << "the piece's own part";
    // Star must still be in the scene, merely inactive; the ASSERT also keeps the next line from
    // dereferencing null.
    ASSERT_NE(scene.find("Star"), nullptr);
    EXPECT_FALSE(scene.find("Star")->activeSelf()) << "a pickup carried into a piece";
    // Comparing the whole log also proves that the meeting is reported once and that nothing else
    // in the scene logs.
    EXPECT_EQ(engine.log().lines(), std::vector<std::string>{"star in platform"});
}

TEST(TrackContacts, ACoinClearsWhatEntersItAndLeavesWhenAPlatformComes) {
    Engine engine;
    // Player and Rock are shrunk to 0.3 and set 0.3 to either side of the coin's centre, so both
    // start in its volume with their centres 0.6 apart. latform7 starts at z 6 and carries
    // MoveEnemy, so it comes later.
    auto& scene = test::loadText(engine,
                                 std::string(R"({"objects": [
        {"name": "Coin", "tag": "coin", "components": [
            {"type": "CleanCoin"}, {"type": "RigidBody", "isKinematic": true},
            {"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Player", "position": [0.3, 0, 0], "scale": [0.3, 0.3, 0.3], "components": [)") +
                                     kBarrier + R"(]},
        {"name": "Rock", "tag": "Enemy", "position": [-0.3, 0, 0], "scale": [0.3, 0.3, 0.3],
         "components": [)" + kBarrier +
                                     R"(]},
        {"name": "latform7", "position": [0, 0, 6], "components": [)" +
                                     kObstacle + R"(]}]})",
                                 1);
    // After ten frames the rock is gone and the coin is still there, which separates the clearing
    // from the platform's arrival in the next fifty frames.
    test::runFrames(engine, 10);
    EXPECT_EQ(scene.find("Rock"), nullptr);
    EXPECT_NE(scene.find("Player"), nullptr);
    EXPECT_NE(scene.find("Coin"), nullptr);
    test::runFrames(engine, 50);
    EXPECT_EQ(scene.find("Coin"), nullptr);
    EXPECT_NE(scene.find("latform7"), nullptr) << "a coin never removes a platform piece";
}

TEST(TrackContacts, ABillboardRemovesWhatHitsItButTheGroundAndThePlayer) {
    Engine engine;
    // The board spans x -3 to 3 and y -2 to 2. Ground sits on its lower edge and touches it from
    // the start. Player carries the same moving body as Rock; without it, it would not be carried
    // to the board and its survival would prove nothing.
    auto& scene = test::loadText(engine, std::string(R"({"objects": [
        {"name": "Billboard", "components": [
            {"type": "BillboardController"}, {"type": "BoxCollider", "size": [6, 4, 1]}]},
        {"name": "Ground", "position": [0, -2, 0], "components": [)") +
                                             kBarrier + R"(]},
        {"name": "Rock", "tag": "Enemy", "position": [-2, 0, 4], "components": [)" +
                                             kObstacle +
                                             R"(]},
        {"name": "Player", "position": [2, 0, 4], "components": [)" +
                                             kObstacle + R"(]}]})");
    test::runFrames(engine, 30);
    EXPECT_EQ(scene.find("Rock"), nullptr);
    EXPECT_NE(scene.find("Ground"), nullptr);
    EXPECT_NE(scene.find("Player"), nullptr);
}

}  // namespace
}  // namespace laneshift
