// Objects, copies, activation, input and class-wide values on the real engine.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/Random.hpp"
#include "platform/Statics.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

std::vector<std::string> calls;

// Notes its hooks with the frame they came in; `spawn` makes it copy `templateObject` once.
class Spawner : public Component {
public:
    // Goes up by one in each onFrame, which makes it run-time state that a copy must not take
    // over.
    int counter = 0;
    bool spawn = false;
    // Both pointers are named by object path in the scene text, and being optional they may be
    // left out and stay null.
    Object* templateObject = nullptr;
    Object* partner = nullptr;
    FIELDS(Spawner, counter, spawn, templateObject, partner)
    OPTIONAL_FIELDS(templateObject, partner)

    void onCreate() override { note("create"); }
    void onStart() override { note("start"); }
    void onFrame() override {
        note("frame");
        ++counter;
        if (spawn && templateObject) {
            // Cleared before the copy is made, so the component makes one copy and not one in each
            // frame.
            spawn = false;
            templateObject->copy({0, 0, 5}, Quat{1, 0, 0, 0});
        }
    }

private:
    // The frame number in each note lets a test check when a hook came, not just in which order.
    void note(const std::string& what) {
        calls.push_back(object().name() + ":" + what + "@" + std::to_string(time().frame()));
    }
};

class EngineObjects : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Engine engine;
};

TEST_F(EngineObjects, ACopyMadeDuringAFrameStartsAtTheNextWithItsFrameInTheSameFrame) {
    auto& scene = test::loadText(engine, R"({"objects": [
        {"name": "Maker", "components": [{"type": "Spawner", "spawn": true,
                                          "templateObject": "Template"}]},
        {"name": "Template", "active": false, "components": [{"type": "Spawner"}]}]})");
    test::runFrames(engine, 3);
    // Keeps the notes whose name starts with "Template"; rfind from position 0 matches at the
    // start alone. The original is inactive and gets no hooks, so these notes belong to the copy,
    // which shares its name but is active.
    const std::vector<std::string> copyCalls = [] {
        std::vector<std::string> out;
        for (auto& c : calls)
            if (c.rfind("Template", 0) == 0) out.push_back(c);
        return out;
    }();
    // onCreate at once in frame 0's walk, onStart and the first onFrame in frame 1.
    EXPECT_EQ(copyCalls, (std::vector<std::string>{"Template:create@0", "Template:start@1",
                                                   "Template:frame@1", "Template:frame@2"}));
    EXPECT_FALSE(scene.find("Template")->activeSelf()) << "the original stays as it was";
}

TEST_F(EngineObjects, ACopyStartsFromItsBlueprintNotFromTheOriginalsRunTimeState) {
    auto& scene = test::loadText(engine, R"({"objects": [
        {"name": "Coin", "position": [1, 2, 3], "tag": "coin",
         "components": [{"type": "Spawner", "counter": 7, "partner": "Coin/Glow"}],
         "children": [{"name": "Glow"}]}]})");
    Object& original = *scene.find("Coin");
    test::runFrames(engine, 5);
    // 7 from the scene text plus 5 frames is 12. The copies below must have 7, or the run-time
    // value was copied.
    ASSERT_EQ(original.get<Spawner>()->counter, 12);
    Object& copy = original.copy({0, 0, 40}, Quat{1, 0, 0, 0});
    // Copying a copy shows that the blueprint is passed on: the second copy must equal the scene
    // text too, and not what the first one has become.
    Object& copyOfCopy = copy.copy({0, 0, 80}, Quat{1, 0, 0, 0});
    for (Object* made : {&copy, &copyOfCopy}) {
        EXPECT_EQ(made->get<Spawner>()->counter, 7);
        EXPECT_EQ(made->tag(), "coin");
        EXPECT_EQ(made->name(), "Coin");
        EXPECT_EQ(made->blueprint(), original.blueprint());
        EXPECT_EQ(made->parent(), nullptr);
        // A reference into the copied subtree points at the copy's own child.
        EXPECT_EQ(made->get<Spawner>()->partner, made->find("Glow"));
    }
    EXPECT_EQ(copyOfCopy.position(), Vec3(0, 0, 80));
}

TEST_F(EngineObjects, AnInactiveObjectIsCreatedAndStartedWhenFirstActivated) {
    auto& scene = test::loadText(engine, R"({"objects": [
        {"name": "Later", "active": false, "components": [{"type": "Spawner"}]}]})");
    test::runFrames(engine, 2);
    EXPECT_TRUE(calls.empty());
    scene.find("Later")->setActive(true);
    // Creation happens inside setActive, while the clock still stands at frame 1, the last one
    // run. The start waits for the next frame, just ahead of the first onFrame.
    EXPECT_EQ(calls, (std::vector<std::string>{"Later:create@1"}));
    test::runFrames(engine, 1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Later:create@1", "Later:start@2", "Later:frame@2"}));
}

TEST_F(EngineObjects, DeactivationLeavesTheWalkAndReactivationRejoinsInSceneOrder) {
    auto& scene = test::loadText(engine, R"({"objects": [
        {"name": "A", "components": [{"type": "Spawner"}]},
        {"name": "B", "components": [{"type": "Spawner"}],
         "children": [{"name": "C", "components": [{"type": "Spawner"}]}]},
        {"name": "D", "components": [{"type": "Spawner"}]}]})");
    test::runFrames(engine, 1);
    // C is a child of B and leaves the walk with it, though its own active flag isn't touched.
    scene.find("B")->setActive(false);
    EXPECT_FALSE(scene.find("B/C")->activeInHierarchy());
    calls.clear();
    test::runFrames(engine, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:frame@1", "D:frame@1"}));
    scene.find("B")->setActive(true);
    // Cleared after the activation, so the comparison covers what the next frame calls and nothing
    // else. B and C must come back between A and D, not at the end of the list.
    calls.clear();
    test::runFrames(engine, 1);
    // Already started: no second onStart, and back in the walk at its place.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"A:frame@2", "B:frame@2", "C:frame@2", "D:frame@2"}));
}

TEST_F(EngineObjects, DestroyedObjectsGetNoCallsAndGoAtTheEndOfTheFrame) {
    auto& scene = test::loadText(engine, R"({"objects": [
        {"name": "A", "components": [{"type": "Spawner"}], "children": [{"name": "Child"}]},
        {"name": "B", "components": [{"type": "Spawner"}]}]})");
    test::runFrames(engine, 1);
    Object* a = scene.find("A");
    // destroy() here comes between two frames. A gets no onFrame in the next one, and is removed
    // at its end.
    a->destroy();
    EXPECT_EQ(scene.find("A"), a) << "still there until the frame ends";
    calls.clear();
    test::runFrames(engine, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"B:frame@1"}));
    // From here on `a` must not be used, since its object is gone. The child went with it, which
    // leaves B as the single object under the root.
    EXPECT_EQ(scene.find("A"), nullptr);
    EXPECT_EQ(scene.root().childCount(), 1u);
}

// Records each call of its bound method, with the pointer position then.
class Swipe : public Component {
public:
    // `move` is called through the "pointerRelease" binding in the scene text, which finds it by
    // the name registered here.
    FIELDS(Swipe)
    METHODS(Swipe, move)
    std::vector<std::string> seen;
    void onFrame() override {
        if (input().pointerPressed()) seen.push_back("press@" + std::to_string(time().frame()));
    }
    void move() { seen.push_back("release@" + std::to_string(time().frame())); }
};

TEST_F(EngineObjects, AReleaseInItsPresssFrameWaitsForTheNextFrame) {
    auto& scene = test::loadText(engine, R"({"pointerRelease": {"object": "P", "method": "move"},
        "objects": [{"name": "P", "components": [{"type": "Swipe"}]}]})");
    test::runFrames(engine, 1);
    // Press and release both arrive before frame 1. The press is seen there and the release is
    // held until frame 2, so onFrame always gets to see the press before `move` runs. The second
    // pair comes in separate frames and needs no delay: press in 3, release in 4.
    engine.input().pointerDown({100, 100});
    engine.input().pointerUp({100, 300});
    test::runFrames(engine, 2);
    engine.input().pointerDown({100, 100});
    test::runFrames(engine, 1);
    engine.input().pointerUp({100, 300});
    test::runFrames(engine, 1);
    EXPECT_EQ(scene.find("P")->get<Swipe>()->seen,
              (std::vector<std::string>{"press@1", "release@2", "press@3", "release@4"}));
    EXPECT_EQ(engine.input().pointerPosition(), Vec2(100, 300));
}

struct Counters {
    static int runs;
    static std::string key;
};
// These are the values a new engine must restore, so the Statics test below has to expect exactly
// them.
int Counters::runs = 2;
std::string Counters::key = "hi0";
STATICS(Counters, runs, key)

// The bot reads the cube's controller this way, by name and type, without its class.
TEST_F(EngineObjects, AFieldIsReadByTypeOrNotAtAll) {
    test::loadText(engine, R"({"objects": [
        {"name": "Maker", "components": [{"type": "Spawner", "counter": 7}]}]})");
    const Component& spawner = *engine.scene().find("Maker")->get<Spawner>();
    ASSERT_NE(fieldOf<int>(spawner, "counter"), nullptr);
    EXPECT_EQ(*fieldOf<int>(spawner, "counter"), 7);
    // Compares addresses: fieldOf must point at the member itself, so that a reader sees later
    // changes, and not at a copy of its value.
    EXPECT_EQ(fieldOf<bool>(spawner, "spawn"), &static_cast<const Spawner&>(spawner).spawn);
    EXPECT_EQ(fieldOf<float>(spawner, "counter"), nullptr) << "another type";
    EXPECT_EQ(fieldOf<int>(spawner, "count"), nullptr) << "no such field";
}

TEST_F(EngineObjects, TranslateMovesBitForBitAsThePosesMatricesSayWhileTheParentMoves) {
    // The three ways to work out the expected position agree on paper but round differently in
    // floats, so each case has to name the one that translate() must match.
    enum class Path { TopLevel, Sum, Matrices };
    struct Case {
        const char* name;
        Transform top;
        int depth;  // 0: the top-level object moves, 1: its child, 2: a grandchild
        Path path;  // how the expected position is worked out
    };
    const Quat turned = eulerDegrees({-90, 30, 0});
    const Case cases[] = {
        {"top-level, turned", {{1, 2, 3}, turned, {1, 1, 1}}, 0, Path::TopLevel},
        {"under a moving top-level", {{-0.0f, 0.5f, 37.3f}, {1, 0, 0, 0}, {1, 1, 1}}, 1, Path::Sum},
        {"under a turned, scaled top-level",
         {{0.823f, 0, 9}, turned, {2, 0.5f, 1}},
         1,
         Path::Matrices},
        {"under a moving chain", {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}}, 2, Path::Matrices},
    };
    // Comparing bits is stricter than ==, which takes -0.0 and 0.0 as equal. A difference in the
    // last bit fails as well.
    const auto bits = [](Vec3 v) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(v.x),
                                          std::bit_cast<std::uint32_t>(v.y),
                                          std::bit_cast<std::uint32_t>(v.z)};
    };
    Scene& scene = engine.scene();
    for (const Case& c : cases) {
        // Each case adds its own "Top" to the same scene. The names repeat, so the objects are
        // reached by pointer and not by find().
        Object* moved = &scene.makeObject("Top");
        moved->setLocalPosition(c.top.position);
        moved->setLocalRotation(c.top.rotation);
        moved->setLocalScale(c.top.scale);
        // Builds the chain under the top object. With depth 2 the middle object is moved but not
        // turned, and just the lowest one, which translate() will move, gets the rotation. With
        // depth 0 the loop doesn't run and the top object itself is moved.
        for (int level = 1; level <= c.depth; ++level) {
            moved = &scene.makeObject("Below", moved);
            moved->setLocalPosition({-5.5f, 0.8f, -8});
            if (level == c.depth) moved->setLocalRotation(eulerDegrees({-90, 0, 0}));
        }
        // Null for a top-level object, hence the check before the parent is moved below.
        Object* parent = moved->parent();
        const Quat tilt = eulerDegrees({0, 15, 0});
        int step = 0;
        // The first three steps are equal, so a turned step kept from the one before would be
        // reused if nothing else had changed. Then come a step back and a step sideways with a
        // negative zero in it.
        for (const Vec3 delta : {Vec3{0, 0, 0.02f}, Vec3{0, 0, 0.02f}, Vec3{0, 0, 0.02f},
                                 Vec3{0, 0, -0.02f}, Vec3{0.3f, -0.0f, 0}}) {
            // The parent moves between steps, as a piece of scenery does under its children.
            if (parent) parent->setLocalPosition(parent->localPosition() + Vec3{0, 0, -0.2f});
            // The same step again once the turned parent turns further, then once the object
            // itself turns: a turned step kept from before would be stale.
            if (++step == 2 && c.path == Path::Matrices && c.depth == 1)
                parent->setLocalRotation(parent->localRotation() * tilt);
            if (step == 3) moved->setLocalRotation(moved->localRotation() * tilt);
            // The delta is given in the object's own axes, so it is turned by the full world
            // rotation, read after the turns above.
            const Vec3 turnedDelta = moved->rotation() * delta;
            const Vec3 local = moved->localPosition();
            Vec3 expected = local + turnedDelta;
            if (c.path == Path::Sum) {
                const Vec3 at = parent->localPosition();
                // Adding and then taking away the parent's position looks pointless, but it
                // rounds. With the parent's z near 37 the sum loses low bits of `local`, and they
                // don't come back. Evaluation runs from left to right, so brackets or a shorter
                // form would give other bits. It holds for a parent without rotation or scaling.
                expected = at + local + turnedDelta - at;
            } else if (c.path == Path::Matrices) {
                // Goes to world space, adds the step there and comes back through the inverse. The
                // matrix is taken after the parent has moved, so it describes the pose that
                // translate() will see.
                const glm::mat4 toWorld = parent->localToWorld();
                const Vec3 world = Vec3(toWorld * glm::vec4(local, 1));
                expected = Vec3(glm::inverse(toWorld) * glm::vec4(world + turnedDelta, 1));
            }
            // Comes after the expected value is worked out, because that reads the local position
            // from before the move.
            moved->translate(delta);
            EXPECT_EQ(bits(moved->localPosition()), bits(expected)) << c.name;
        }
    }
}

TEST(Statics, ANewEngineStartsFromTheProcessStartValues) {
    {
        // The block ends this engine before the next one is made, so the changed values have
        // outlived their engine and would be seen by `fresh` if nothing restored them.
        Engine engine;
        Counters::runs = 9;
        Counters::key = "hi4";
    }
    Engine fresh;
    EXPECT_EQ(Counters::runs, 2);
    EXPECT_EQ(Counters::key, "hi0");
}

TEST(RandomRanges, IntegersExcludeTheUpperBoundAndFloatsReachBoth) {
    Random random(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is left out, so this draws -1, 0 or 1, the three lanes.
        const int lane = random.range(-1, 2);
        ASSERT_TRUE(lane >= -1 && lane <= 1) << lane;
        sawLow |= lane == -1;
        sawHigh |= lane == 1;
        // Equal bounds leave no integer below the upper one, yet the call must give the bound
        // itself and not fail.
        ASSERT_EQ(random.range(5, 5), 5);
        const float f = random.range(0.5f, 1.5f);
        ASSERT_TRUE(f >= 0.5f && f <= 1.5f) << f;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Random floats would hardly ever hit their exact ends, so the loop can't show that both are
    // reachable. The mapping is checked directly instead: the lowest raw draw gives 0 and the
    // highest exactly 1.
    EXPECT_EQ(Random::unit(0), 0.0);
    EXPECT_EQ(Random::unit(std::mt19937::max()), 1.0);
}

TEST(RandomRanges, TheSameSeedGivesTheSameDraws) {
    // Two separate generators with one seed must agree draw by draw, which also shows that they
    // share no state.
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
}

}  // namespace
}  // namespace laneshift
