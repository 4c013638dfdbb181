// Bodies, colliders, teleports, forces and contact events on the real engine and Bullet.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/BoxCollider.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/RigidBody.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Every event delivered, as "receiver kind other".
std::vector<std::string> events;

std::vector<std::string> eventsOf(const std::string& receiver) {
    std::vector<std::string> out;
    // The space after the name keeps one receiver from matching another whose name merely starts
    // the same way. For "Cube", the entry "Cube contact Track" comes back as "contact Track", and
    // the order of delivery is kept.
    for (const std::string& e : events)
        if (e.rfind(receiver + " ", 0) == 0) out.push_back(e.substr(receiver.size() + 1));
    return out;
}

// Notes the contact and trigger events its object receives.
class ContactLog : public Component {
public:
    FIELDS(ContactLog)
    void onContact(Object& other) override { note("contact", other); }
    // Triggers report both entry and exit, while a contact is noted once with no matching end, so
    // a second "contact" with the same object means the two had parted and met again.
    void onTriggerEnter(Object& other) override { note("enter", other); }
    void onTriggerExit(Object& other) override { note("exit", other); }

private:
    void note(const char* kind, const Object& other) {
        // Names are copied into text at once, so the log can still be read after either object has
        // been destroyed or its scene replaced.
        events.push_back(object().name() + " " + kind + " " + other.name());
    }
};

// Moves its object by `step` in each of its first `frames` frames, keeping z within +-wrap
// (a scrolling track piece).
class Carrier : public Component {
public:
    // The step is per rendered frame, not per second, so the distance covered depends on the frame
    // count alone: 0.1 over 60 frames is 6 units.
    Vec3 step{0, 0, 0};
    // The default of about a billion frames means "without end" for these tests.
    std::int32_t frames = 1 << 30;
    // Zero turns wrapping off.
    float wrap = 0;
    FIELDS(Carrier, step, frames, wrap)

    void onFrame() override {
        // The count goes up on each frame, moved or not, and the test uses the old value: with
        // frames at 20, counts 0 to 19 move the object and the twenty-first call returns.
        if (moved_++ >= frames) return;
        Vec3 p = object().position() + step;
        // Wrapping adds the full span, which keeps the overshoot: with wrap 20, a z of -20.2
        // becomes 19.8. It acts on travel toward negative z.
        if (wrap > 0 && p.z < -wrap) p.z += 2 * wrap;
        // The position is set outright, so to physics this is a teleport and not a velocity.
        object().setPosition(p);
    }

private:
    int moved_ = 0;
};

// Pushes its body with `force` for one step when asked, then measures the jump: the velocity
// the step left and the highest point above the start.
class Jumper : public Component {
public:
    Vec3 force{0, 350, 0};
    FIELDS(Jumper, force)

    void jump() { armed_ = true; }
    void onPhysicsStep() override {
        // The hook runs before the step is simulated, so this height is the result of the previous
        // step. That is why measuring comes first and a new push last.
        const float y = object().position().y;
        // The counter is -1 until a push, 0 in the step that adds the force, and 1 in the next
        // one, where the effect can first be seen.
        if (stepsSinceForce_ >= 0) ++stepsSinceForce_;
        // Read exactly one step after the push. A force that wrongly went on acting would not show
        // here but in the apex, which is why both are measured.
        if (stepsSinceForce_ == 1) velocityAfterForce = object().get<RigidBody>()->velocity();
        // The highest value is kept and is not reset by a second jump, so a fresh measurement
        // needs a freshly loaded object.
        if (stepsSinceForce_ >= 1) apex = std::max(apex, y - startY_);
        if (!armed_) return;
        // Disarming before the force is added makes one request push during one step.
        armed_ = false;
        startY_ = y;
        stepsSinceForce_ = 0;
        object().get<RigidBody>()->addForce(force);
    }

    // These two are results for the tests to read, so they are left out of FIELDS and cannot be
    // set by a scene.
    Vec3 velocityAfterForce{0, 0, 0};
    float apex = 0;

private:
    bool armed_ = false;
    int stepsSinceForce_ = -1;
    float startY_ = 0;
};

// Takes its object out of physics once, the way `how` says; from its own first trigger entry
// when `onEnter`, otherwise when called.
class Leaver : public Component {
public:
    // Known values are "destroy" and "disable"; whatever else is given takes the last branch of
    // leave() and deactivates the object.
    std::string how = "deactivate";
    bool onEnter = false;
    FIELDS(Leaver, how, onEnter)

    void onTriggerEnter(Object&) override {
        if (onEnter) leave();
    }
    void leave() {
        // Without this guard an object that leaves in its entry hook would leave again as soon as
        // it came back, and the tests that bring it back would never see it stay.
        if (left_) return;
        left_ = true;
        if (how == "destroy") {
            object().destroy();
        } else if (how == "disable") {
            // Only the collider is switched off. The object stays active and can still receive its
            // own exit event, unlike in the other two ways.
            object().get<BoxCollider>()->enabled = false;
        } else {
            object().setActive(false);
        }
    }

private:
    bool left_ = false;
};

// Destroys `target` when its object's trigger is entered.
class Destroyer : public Component {
public:
    Object* target = nullptr;
    // The target is used without a check, so a scene with this component has to name one.
    FIELDS(Destroyer, target)
    void onTriggerEnter(Object&) override { target->destroy(); }
};

float angleBetween(Quat a, Quat b) {
    // The dot product of two unit quaternions is the cosine of half the angle, hence the factor 2.
    // The absolute value is needed because a quaternion and its negative are the same rotation,
    // and the minimum because rounding can lift the product above 1, where acos gives NaN.
    return 2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))));
}

std::string vec(Vec3 v) {
    // std::to_string writes six decimals, so 0.6 becomes 0.600000, and a component smaller than
    // about a millionth would be written as zero.
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           "]";
}

// These fragments carry no commas of their own; whoever joins them puts ", " between. An object
// given none of the body fragments has a collider without a body and counts as static here.
constexpr const char* kDynamic = R"({"type": "RigidBody"})";
constexpr const char* kFloating = R"({"type": "RigidBody", "useGravity": false})";
constexpr const char* kKinematic = R"({"type": "RigidBody", "isKinematic": true})";
constexpr const char* kBox = R"({"type": "BoxCollider"})";
constexpr const char* kCube = R"({"type": "BoxCollider", "size": [0.6, 0.6, 0.6]})";
constexpr const char* kTrigger = R"({"type": "BoxCollider", "isTrigger": true})";

// A cube of 0.6 resting on a static track box whose top is at y = 0.5, with a jumper, and the
// track's extra components.
std::string cubeOnTrack(const std::string& trackExtras = "", Vec3 trackSize = {4, 1, 100}) {
    // The extras go straight after the closing brace of the collider, so a non-empty string must
    // begin with a comma. The cube starts at its resting height, half of 0.6 above the top: 0.5 +
    // 0.3 = 0.8. It alone carries the ContactLog.
    return R"({"objects": [
        {"name": "Track", "components": [{"type": "BoxCollider", "size": )" +
           vec(trackSize) + "}" + trackExtras + R"(]},
        {"name": "Cube", "position": [0, 0.8, 0], "components": [)" +
           kDynamic + ", " + kCube + R"(, {"type": "ContactLog"}, {"type": "Jumper"}]}]})";
}

class PhysicsTest : public ::testing::Test {
protected:
    // The log is a global that outlives the fixture, so it is emptied before each test. Tests that
    // load several scenes in a loop and compare the log clear it again themselves.
    void SetUp() override { events.clear(); }

    Scene& load(const std::string& text) { return test::loadText(engine, text); }
    // The result is dereferenced unchecked, so the path must exist in the present scene. The
    // lookup goes through the engine on each call, and a reference taken before another load must
    // not be used after it.
    Object& find(const std::string& path) { return *engine.scene().find(path); }
    void run(double seconds, double fps = 60) {
        // Rounding, not truncating, keeps a product that lands just under a whole number from
        // losing a frame; 1.5 seconds at 60 fps gives 90 frames.
        test::runFrames(engine, static_cast<int>(std::lround(seconds * fps)), fps);
    }

    Engine engine;
};

// The empty subclasses share the fixture and differ in name, which groups the tests in the output
// and for filters.
class PhysicsContacts : public PhysicsTest {};
class PhysicsTeleports : public PhysicsTest {};
class PhysicsForces : public PhysicsTest {};
class PhysicsSwitches : public PhysicsTest {};
class PhysicsTriggers : public PhysicsTest {};

// One side of a pair: its physics components, where it starts, and how a behaviour carries it.
struct Side {
    // This must hold at least one component, since sideObject writes a comma right after it.
    std::string components;
    Vec3 start{0, 0, 0};
    Vec3 step{0, 0, 0};
    // Zero keeps the side still. It is always written into the scene, because the Carrier's own
    // default would move without end.
    int frames = 0;
};

std::string sideObject(const char* name, const Side& side) {
    return std::string(R"({"name": ")") + name + R"(", "position": )" + vec(side.start) +
           R"(, "components": [)" + side.components +
           R"(, {"type": "ContactLog"}, {"type": "Carrier", "step": )" + vec(side.step) +
           R"(, "frames": )" + std::to_string(side.frames) + "}]}";
}

// Both sides keep a log, so each case states what A is told and what B is told; a pair reported to
// one side alone fails.
TEST_F(PhysicsContacts, EachPairReportsByItsKindToBothObjects) {
    const std::string dynamicCube = std::string(kDynamic) + ", " + kCube;
    const std::string floating = std::string(kFloating) + ", " + kBox;
    const std::string kinematic = std::string(kKinematic) + ", " + kBox;
    const std::string kinematicTrigger = std::string(kKinematic) + ", " + kTrigger;
    // From -3, steps of 0.1 reach 3 after 60 frames, so the mover passes right through the origin.
    // After 20 frames it stops at -1, and after 25 at -0.5, next to or inside what stands there.
    const Vec3 left{-3, 0, 0};
    const Vec3 right{0.1f, 0, 0};
    // Over the 90 frames of a run this carries a piece from 0 to -1.8, on to an obstacle that was
    // set down at -1.
    const Vec3 scroll{-0.02f, 0, 0};
    const std::vector<std::string> none;
    // The lists are named after the object they mention, not the one that receives them: A is
    // expected to see contactB.
    const std::vector<std::string> contactA{"contact A"}, contactB{"contact B"};
    const std::vector<std::string> passA{"enter A", "exit A"}, passB{"enter B", "exit B"};
    struct Case {
        const char* name;
        Side a, b;
        std::vector<std::string> aSees, bSees;
        bool bPushed;
    };
    // Taken together, the cases say that a solid contact needs a dynamic body on one side, that a
    // trigger needs a body of some kind in the pair, even a kinematic one, and that an excluded
    // layer silences both. A collider without a body that is moved by its position still takes
    // part: 10 - 0.5 * 20 puts the second box at 0 before the cube arrives.
    const Case cases[] = {
        {"a falling cube lands on a static box",
         {dynamicCube, {0, 2, 0}},
         {kBox},
         contactB,
         contactA,
         false},
        {"a static box teleported under a falling cube catches it",
         {dynamicCube, {0, 3, 0}},
         {kBox, {10, 0, 0}, {-0.5f, 0, 0}, 20},
         contactB,
         contactA,
         false},
        {"a body without a collider falls through a box",
         {kDynamic, {0, 2, 0}},
         {kBox},
         none,
         none,
         false},
        {"a kinematic box passes a kinematic box",
         {kinematic, left, right, 60},
         {kinematic},
         none,
         none,
         false},
        {"a kinematic box passes a static box",
         {kinematic, left, right, 60},
         {kBox},
         none,
         none,
         false},
        {"a static trigger passes a static box",
         {kTrigger, left, right, 60},
         {kBox},
         none,
         none,
         false},
        {"a kinematic trigger passes a static box",
         {kinematicTrigger, left, right, 60},
         {kBox},
         passB,
         passA,
         false},
        {"a kinematic trigger passes a kinematic box",
         {kinematicTrigger, left, right, 60},
         {kinematic},
         passB,
         passA,
         false},
        {"a kinematic trigger passes a floating obstacle without pushing it",
         {kinematicTrigger, left, right, 60},
         {floating},
         passB,
         passA,
         false},
        {"a falling cube passes a static trigger",
         {dynamicCube, {0, 2, 0}},
         {kTrigger},
         passB,
         passA,
         false},
        {"a carried floating obstacle meets a scrolling static piece",
         {floating, left, right, 20},
         {kBox, {}, scroll, 90},
         contactB,
         contactA,
         false},
        {"a carried floating obstacle meets a scrolling kinematic piece",
         {floating, left, right, 20},
         {kinematic, {}, scroll, 90},
         contactB,
         contactA,
         false},
        {"a falling cube passes through a box that excludes its layer",
         {dynamicCube, {0, 2, 0}},
         {R"({"type": "BoxCollider", "excludeLayers": ["Default"]})"},
         none,
         none,
         false},
        {"a falling cube lands on a box that excludes another layer",
         {dynamicCube, {0, 2, 0}},
         {R"({"type": "BoxCollider", "excludeLayers": ["Ground"]})"},
         contactB,
         contactA,
         false},
        {"a kinematic trigger that excludes a layer passes a static box in it",
         {std::string(kKinematic) +
              R"(, {"type": "BoxCollider", "isTrigger": true, "excludeLayers": ["Default"]})",
          left, right, 60},
         {kBox},
         none,
         none,
         false},
        {"a kinematic box pushes a floating obstacle",
         {kinematic, left, right, 25},
         {floating},
         contactB,
         contactA,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The names A and B recur in each case, so events of the previous one would be mixed in.
        events.clear();
        load(R"({"objects": [)" + sideObject("A", c.a) + ", " + sideObject("B", c.b) + "]}");
        // These 90 frames cover the longest carry in the table, so the place worked out below
        // assumes a finished move.
        run(1.5);
        EXPECT_EQ(eventsOf("A"), c.aSees);
        EXPECT_EQ(eventsOf("B"), c.bSees);
        // This is where B would be if nothing but its Carrier had moved it, for example 0 - 0.02 *
        // 90 = -1.8. The distance from there is what physics added.
        const Vec3 bTeleported = c.b.start + c.b.step * static_cast<float>(c.b.frames);
        const float bOff = glm::length(find("B").position() - bTeleported);
        if (c.bPushed) {
            EXPECT_GT(bOff, 0.1f);
        } else {
            // The small margin allows for rounding summed over up to 90 additions, while a real
            // push moves B by more than 0.1.
            EXPECT_LT(bOff, 1e-4f);
        }
    }
}

TEST_F(PhysicsContacts, BodiesThatRestedLongStillMeetAnObstacleMovedIntoThem) {
    load(R"({"objects": [
        {"name": "Track", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Cube", "position": [0, 0.8, 0], "components": [
            {"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
            {"type": "ContactLog"}]},
        {"name": "Obstacle", "position": [3, 0.8, 0], "components": [
            {"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
            {"type": "ContactLog"}]}]})");
    // A long rest gives the engine every chance to treat the two bodies as idle, which is the
    // state in which a teleport could go unnoticed.
    run(5);
    // This drops the landing contacts with the track, so that just the new meeting remains to be
    // compared.
    events.clear();
    // Centres 0.5 apart with boxes 0.6 wide overlap by 0.1, so the two touch at once without
    // having to move.
    find("Obstacle").setPosition({0.5f, 0.8f, 0});
    run(0.1);
    EXPECT_EQ(eventsOf("Cube"), std::vector<std::string>{"contact Obstacle"});
    EXPECT_EQ(eventsOf("Obstacle"), std::vector<std::string>{"contact Cube"});
}

TEST_F(PhysicsTeleports, AScrollingTrackDoesNotDragTheCubeRestingOnIt) {
    // The empty string leaves the track without a body, and the other adds a kinematic one; both
    // must carry the cube the same way. The second begins with a comma, as cubeOnTrack requires.
    for (const char* body : {"", R"(, {"type": "RigidBody", "isKinematic": true})"}) {
        SCOPED_TRACE(*body ? "kinematic track" : "static track");
        events.clear();
        // The track is 100 long and its centre stays within about 20 of the origin, so it reaches
        // under the cube at all times, even in the frame where it jumps back by 40.
        load(cubeOnTrack(std::string(body) +
                         R"(, {"type": "Carrier", "step": [0, 0, -0.2], "wrap": 20})"));
        float drift = 0;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            engine.frame(1.0 / 60);
            // The largest value over the whole minute is kept, so a slip that later reverses is
            // still caught.
            drift = std::max(drift, std::abs(find("Cube").position().z));
        }
        EXPECT_LT(drift, 1e-3f);
        EXPECT_NEAR(find("Cube").position().y, 0.8f, 0.02f);
        // The single entry is the landing. If the cube had been lifted, even briefly, coming down
        // again would have added another contact.
        EXPECT_EQ(eventsOf("Cube"), std::vector<std::string>{"contact Track"}) << "never lifted";
    }
}

TEST_F(PhysicsTeleports, AMovedBodyKeepsTheNewPoseAndItsVelocity) {
    // The moved cube has an unmoved twin beside it; only x may differ between them.
    for (const float height : {0.8f, 10.0f}) {
        SCOPED_TRACE(height);
        const std::string cube = std::string(kDynamic) + ", " + kCube;
        // The twin stands 3 units away in z, out of reach, and the track extends 20 to each side,
        // so the 4 units that the moved cube travels do not take it over the edge.
        load(R"({"objects": [
            {"name": "Track", "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Moved", "position": [0, )" +
             std::to_string(height) + R"(, 0], "components": [)" + cube +
             R"(, {"type": "Carrier", "step": [0.1, 0, 0]}]},
            {"name": "Twin", "position": [0, )" +
             std::to_string(height) + R"(, 3], "components": [)" + cube + "]}]}");
        for (int frame = 1; frame <= 40; ++frame) {
            engine.frame(1.0 / 60);
            // Each frame is checked, so a pose put back by physics for one frame is noticed; the
            // ASSERT stops at the first wrong one instead of reporting the rest.
            ASSERT_NEAR(find("Moved").position().x, 0.1f * static_cast<float>(frame), 1e-3f)
                << "frame " << frame;
        }
        // Equal height and fall speed show that setting x neither restarted the fall nor cost any
        // speed.
        EXPECT_NEAR(find("Moved").position().y, find("Twin").position().y, 1e-4f);
        EXPECT_NEAR(find("Moved").get<RigidBody>()->velocity().y,
                    find("Twin").get<RigidBody>()->velocity().y, 1e-4f);
    }
}

TEST_F(PhysicsForces, AForceActsForExactlyOneStepAtAnyFrameRate) {
    // After five seconds at rest, so that a body put to sleep would not jump at all.
    struct Case {
        double fps;
        float mass;  // set while running, just before the push
        float velocity;
        float apex;
    };
    // With a step of 1/50 s, force 350 on mass 1 adds 350 / 50 = 7, and gravity takes 9.81 / 50,
    // about 0.20, leaving 6.80. On mass 2 it adds 3.5, leaving 3.30. The frame rates differ while
    // the expected values do not, since the step length is fixed.
    for (const Case c : {Case{60, 1, 6.80f, 2.43f}, Case{30, 1, 6.80f, 2.43f},
                         Case{144, 1, 6.80f, 2.43f}, Case{60, 2, 3.30f, 0.59f}}) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps, mass " << c.mass);
        // Loading anew for each case also gives a new Jumper, whose apex starts from 0.
        load(cubeOnTrack());
        run(5, c.fps);
        Object& cube = find("Cube");
        cube.get<RigidBody>()->mass = c.mass;
        cube.get<Jumper>()->jump();
        // The flight at 6.80 lasts about 1.4 seconds, so two seconds include the highest point.
        run(2, c.fps);
        EXPECT_NEAR(cube.get<Jumper>()->velocityAfterForce.y, c.velocity, 0.01f);
        EXPECT_NEAR(cube.get<Jumper>()->apex, c.apex, 0.02f);
    }
}

TEST_F(PhysicsForces, LocksHoldTheirAxesAgainstAGivenVelocityAndContacts) {
    // A tilted cube sent sideways lands on an edge: it slides and tips over unless locked.
    struct Case {
        const char* freezePosition;
        const char* freezeRotation;
        bool slides;
        bool turns;
    };
    for (const Case c :
         {Case{"[0, 0, 0]", "[0, 0, 0]", true, true}, Case{"[1, 0, 0]", "[0, 0, 0]", false, true},
          Case{"[0, 0, 0]", "[1, 1, 1]", true, false}}) {
        SCOPED_TRACE(std::string(c.freezePosition) + " " + c.freezeRotation);
        // At 6 units a second for 2 seconds the cube covers at most about 12, less than the 20 to
        // the edge of the track, so it cannot slide off and spoil the height check.
        load(R"({"objects": [
            {"name": "Track", "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Cube", "position": [0, 2, 0], "rotation": [0, 0, 30], "components": [
                {"type": "RigidBody", "freezePosition": )" +
             std::string(c.freezePosition) + R"(, "freezeRotation": )" + c.freezeRotation +
             R"(}, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}]}]})");
        Object& cube = find("Cube");
        // Taken before the first frame, so the turn is measured from the tilted pose and not from
        // an upright one.
        const Quat start = cube.rotation();
        // The velocity is given along x even where x is frozen; the lock has to cancel it.
        cube.get<RigidBody>()->setVelocity({6, 0, 0});
        run(2);
        // The comparison with 0 is exact on purpose: a locked axis may not creep even by a
        // rounding error.
        EXPECT_EQ(cube.position().x != 0, c.slides) << cube.position().x;
        const float turned = angleBetween(cube.rotation(), start);
        // The angle has a tolerance because acos near 1 magnifies tiny rounding errors.
        EXPECT_EQ(turned > 1e-3f, c.turns) << turned;
        // Having fallen from 2 to below 1, the cube has met the track, so the locks were tried
        // against a contact and not just in the air.
        EXPECT_LT(cube.position().y, 1) << "it landed";
    }
}

TEST_F(PhysicsSwitches, TheCubeFallsWhenWhatHoldsItGoes) {
    // After five seconds at rest, so that a body put to sleep would stay in the air.
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so the table needs no
        // std::function. Both objects are passed, though most entries change just one of them.
        void (*take)(Object& track, Object& cube);
    };
    const Case cases[] = {
        {"track collider disabled",
         [](Object& track, Object&) { track.get<BoxCollider>()->enabled = false; }},
        {"track deactivated", [](Object& track, Object&) { track.setActive(false); }},
        {"track destroyed", [](Object& track, Object&) { track.destroy(); }},
        {"cube collider disabled",
         [](Object&, Object& cube) { cube.get<BoxCollider>()->enabled = false; }},
        {"cube collider made a trigger",
         [](Object&, Object& cube) { cube.get<BoxCollider>()->isTrigger = true; }},
        {"track excludes the cube's layer",
         [](Object& track, Object&) { track.get<BoxCollider>()->excludeLayers = {"Default"}; }},
        {"cube moved into a layer the track excludes",
         [](Object& track, Object& cube) {
             // The cube starts in "Default", so excluding "Falling" alone changes nothing yet; it
             // is the layer change on the next line that takes its support away.
             track.get<BoxCollider>()->excludeLayers = {"Falling"};
             cube.setLayer("Falling");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(cubeOnTrack());
        run(5);
        c.take(find("Track"), find("Cube"));
        run(1);
        // A free fall of one second is about 4.9 units, from 0.8 to roughly -4, so -3 leaves room
        // for a step or two of delay but not for a cube that hung on.
        EXPECT_LT(find("Cube").position().y, -3);
    }
}

TEST_F(PhysicsSwitches, ColliderChangesWhileRunningMoveWhereTheCubeRests) {
    struct Case {
        const char* name;
        void (*change)(Object& track, Object& cube);
        float restingY;
    };
    // The resting height is the track's top plus half the cube's height, less its centre offset.
    // Size 0.2 gives 0.5 + 0.1 = 0.6; centre 0.2 gives 0.5 + 0.3 - 0.2 = 0.6; a third of the scale
    // makes 0.6 into 0.2 and again gives 0.6. With its centre at -1 the track's top is at -0.5, so
    // the cube rests at -0.2.
    const Case cases[] = {
        {"unchanged", [](Object&, Object&) {}, 0.8f},
        {"cube size",
         [](Object&, Object& cube) {
             cube.get<BoxCollider>()->size = {0.6f, 0.2f, 0.6f};
         },
         0.6f},
        {"cube centre",
         [](Object&, Object& cube) {
             cube.get<BoxCollider>()->center = {0, 0.2f, 0};
         },
         0.6f},
        {"cube scale",
         [](Object&, Object& cube) {
             cube.setLocalScale({1, 1.0f / 3, 1});
         },
         0.6f},
        {"track centre",
         [](Object& track, Object&) {
             track.get<BoxCollider>()->center = {0, -1, 0};
         },
         -0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(cubeOnTrack());
        run(1);
        c.change(find("Track"), find("Cube"));
        // One second is enough for the longest of these drops, 1 unit, which takes under half a
        // second.
        run(1);
        EXPECT_NEAR(find("Cube").position().y, c.restingY, 0.02f);
    }
}

TEST_F(PhysicsSwitches, BodyChangesWhileRunningTakeEffectAtTheNextStep) {
    struct Case {
        const char* name;
        void (*change)(RigidBody& body);
        bool moves;
        bool keepsVelocity;
    };
    // The two flags tell the cases apart: free fall moves and speeds up, without gravity the cube
    // moves on at the speed it had, and once kinematic it stops, so its fall speed is not kept
    // either.
    const Case cases[] = {
        {"unchanged", [](RigidBody&) {}, true, false},
        {"gravity off", [](RigidBody& body) { body.useGravity = false; }, true, true},
        {"made kinematic", [](RigidBody& body) { body.isKinematic = true; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(R"({"objects": [{"name": "Cube", "position": [0, 10, 0], "components": [
            {"type": "RigidBody"}, {"type": "BoxCollider"}]}]})");
        // The cube needs some speed before the change, or a kept velocity and a lost one would
        // look the same. There is no floor, so nothing else can stop it.
        run(0.3);
        Object& cube = find("Cube");
        RigidBody& body = *cube.get<RigidBody>();
        const float y = cube.position().y;
        const float vy = body.velocity().y;
        c.change(body);
        run(0.3);
        EXPECT_EQ(cube.position().y != y, c.moves);
        EXPECT_EQ(std::abs(body.velocity().y - vy) < 1e-5f, c.keepsVelocity) << body.velocity().y;
    }
}

TEST_F(PhysicsTriggers, AnExitIsReportedWhicheverWayEitherSideLeaves) {
    // A floating cube inside a static trigger; one of them leaves, then comes back.
    struct How {
        const char* how;
        bool leaverSeesExit;  // its object stays active
        bool comesBack;
    };
    // An object that is deactivated or destroyed is expected to get no exit of its own, while the
    // one that stays is told in all three ways. Disabling the collider leaves the object active,
    // so both are told.
    for (const How h : {How{"deactivate", false, true}, How{"destroy", false, false},
                        How{"disable", true, true}}) {
        // The leaver is tried on both sides, since one has the body and the other is the bodiless
        // trigger.
        for (const std::string leaver : {"Cube", "Trigger"}) {
            // Leaving inside the entry hook changes physics while events are still being handed
            // out; leaving by a call happens between frames.
            for (const bool inHook : {false, true}) {
                SCOPED_TRACE(leaver + " " + h.how + (inHook ? " in its entry hook" : ""));
                events.clear();
                const std::string leaving = R"(, {"type": "Leaver", "how": ")" +
                                            std::string(h.how) + R"(", "onEnter": )" +
                                            (inHook ? "true" : "false") + "}";
                // The cube of 0.6 sits at the centre of a trigger of 2 and has no gravity, so the
                // entry comes at the start and the pair stays together until one side leaves.
                load(R"({"objects": [
                    {"name": "Trigger", "components": [
                        {"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
                        {"type": "ContactLog"})" +
                     (leaver == "Trigger" ? leaving : "") + R"(]},
                    {"name": "Cube", "components": [{"type": "RigidBody", "useGravity": false},
                        {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
                        {"type": "ContactLog"})" +
                     (leaver == "Cube" ? leaving : "") + "]}]}");
                const std::string stayer = leaver == "Cube" ? "Trigger" : "Cube";
                run(0.1);
                // In the other variant the Leaver has already gone during the run above, from its
                // own entry hook.
                if (!inHook) find(leaver).get<Leaver>()->leave();
                run(0.5);
                std::vector<std::string> stayerSees{"enter " + leaver, "exit " + leaver};
                std::vector<std::string> leaverSees{"enter " + stayer};
                if (h.leaverSeesExit) leaverSees.push_back("exit " + stayer);
                EXPECT_EQ(eventsOf(stayer), stayerSees);
                EXPECT_EQ(eventsOf(leaver), leaverSees);
                // A destroyed object cannot be looked up or switched on again, so that way ends
                // here.
                if (!h.comesBack) continue;
                // Both switches are turned on whichever way was used; the one that was never off
                // just keeps its value.
                find(leaver).setActive(true);
                find(leaver).get<BoxCollider>()->enabled = true;
                run(0.1);
                // The return must count as a new entry. The Leaver's guard keeps it from leaving a
                // second time, so no further exit follows.
                stayerSees.push_back("enter " + leaver);
                leaverSees.push_back("enter " + stayer);
                EXPECT_EQ(eventsOf(stayer), stayerSees) << "back";
                EXPECT_EQ(eventsOf(leaver), leaverSees) << "back";
            }
        }
    }
}

TEST_F(PhysicsTriggers, AnObjectDestroyedByAnEarlierHookGetsNothingMore) {
    // The cube enters both triggers in one step; the first one's hook destroys the second.
    load(R"({"objects": [
        {"name": "First", "components": [{"type": "BoxCollider", "isTrigger": true},
            {"type": "Destroyer", "target": "Second"}]},
        {"name": "Second", "components": [{"type": "BoxCollider", "isTrigger": true},
            {"type": "ContactLog"}]},
        {"name": "Cube", "components": [{"type": "RigidBody", "useGravity": false},
            {"type": "BoxCollider"}, {"type": "ContactLog"}]}]})");
    run(0.5);
    // The outcome depends on the hooks of "First" running ahead of those of "Second", whose entry
    // is then withheld although it happened in the same step.
    EXPECT_EQ(eventsOf("Second"), std::vector<std::string>{});
    // The surviving cube still gets a complete pair for the destroyed trigger, so code that counts
    // entries against exits stays balanced.
    EXPECT_EQ(eventsOf("Cube"),
              (std::vector<std::string>{"enter First", "enter Second", "exit Second"}));
}

TEST_F(PhysicsTriggers, UnloadingTheSceneReportsNoExits) {
    load(R"({"objects": [
        {"name": "Trigger", "components": [{"type": "BoxCollider", "isTrigger": true},
            {"type": "ContactLog"}]},
        {"name": "Cube", "components": [{"type": "RigidBody", "useGravity": false},
            {"type": "BoxCollider"}, {"type": "ContactLog"}]}]})");
    run(0.1);
    // One entry for each side. Without this check the test could pass with nothing having happened
    // before the unload.
    ASSERT_EQ(events.size(), 2u);
    // An empty scene replaces the loaded one, which destroys its objects while they still overlap.
    // Their hooks must not run during that, and the count below would show it.
    engine.setScene(std::make_unique<Scene>(engine));
    run(0.1);
    EXPECT_EQ(events.size(), 2u);
}

// Positions and rotations of every object after a few seconds of cubes tumbling down a ramp
// into each other and into a kinematic sweeper.
std::vector<float> tumble(Engine& engine) {
    test::loadText(engine, R"({"objects": [
        {"name": "Ramp", "rotation": [0, 0, 15], "components": [
            {"type": "BoxCollider", "size": [12, 1, 4]}]},
        {"name": "Sweeper", "position": [-6, 1.5, 0], "components": [
            {"type": "RigidBody", "isKinematic": true}, {"type": "BoxCollider"},
            {"type": "Carrier", "step": [0.05, 0, 0]}]},
        {"name": "A", "position": [3, 3, 0], "rotation": [10, 20, 30], "components": [
            {"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}]},
        {"name": "B", "position": [2, 4, 0.2], "components": [
            {"type": "RigidBody", "mass": 2}, {"type": "BoxCollider"}]},
        {"name": "C", "position": [1, 5, -0.3], "rotation": [45, 0, 0], "components": [
            {"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.5, 1, 0.5]}]}]})");
    // In 240 frames the sweeper moves 0.05 * 240 = 12 units, from -6 to 6, across the whole ramp
    // and through the place where the cubes land.
    test::runFrames(engine, 240);
    std::vector<float> state;
    for (const char* name : {"Sweeper", "A", "B", "C"}) {
        const Object& object = *engine.scene().find(name);
        const Vec3 p = object.position();
        const Quat r = object.rotation();
        // Seven numbers per object, in a fixed order, so two runs can be compared element by
        // element. The ramp is left out because nothing moves it.
        state.insert(state.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
    }
    return state;
}

TEST(PhysicsDeterminism, TheSameInputsGiveTheSameResultsBitForBit) {
    // Two separate engines, so state kept from the first run cannot help the second. The floats
    // are compared without tolerance, since a tiny difference would grow with each collision.
    Engine first;
    const std::vector<float> once = tumble(first);
    Engine second;
    EXPECT_EQ(tumble(second), once);
}

// The step works out only the origin of a body that neither spins nor is turned, taking Bullet's
// own integration to leave that basis bit for bit: for every sign of a zero spin.
TEST(PhysicsDeterminism, BulletKeepsTheUnturnedBasisOfABodyThatDoesNotSpin) {
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &box));
    const btMatrix3x3& unturned = btMatrix3x3::getIdentity();
    body.setLinearVelocity(btVector3(1, -9.81f, 12));
    for (int signs = 0; signs < 8; ++signs) {
        // Each bit of the counter picks the sign for one axis: 5 is binary 101, giving -0 for x,
        // +0 for y and -0 for z. The eight values cover all combinations.
        const auto zero = [&](int bit) { return signs & bit ? -0.0f : 0.0f; };
        body.setAngularVelocity(btVector3(zero(1), zero(2), zero(4)));
        for (const float step : {1.0f / 50, 1.0f / 60, 1.0f / 30}) {
            btTransform next;
            // The result goes into next and the body keeps its own pose, so each step length
            // starts from the same state.
            body.predictIntegratedTransform(step, next);
            // The bytes are compared because == treats -0 and +0 as equal. Three numbers per row
            // are enough; the fourth in a btVector3 is padding.
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(std::memcmp(next.getBasis()[row].m_floats, unturned[row].m_floats,
                                      3 * sizeof(btScalar)),
                          0)
                    << "spin signs " << signs << ", step " << step << ", row " << row;
        }
    }
}

// Bullet's own world, without gravity, for the tests of what the step takes from it.
struct BulletWorld {
    // The solver is passed in, so a test can supply its own; it must be declared before this
    // object in order to outlive it.
    explicit BulletWorld(btConstraintSolver& solver)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, 0, 0));
    }
    // The order of the members matters: they are built from top to bottom, and the dispatcher
    // needs the configuration while the world needs all three above it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btDiscreteDynamicsWorld world;
};

bool sameBits(const btVector3& a, const btVector3& b) {
    // Comparing bytes tells -0 from +0, and leaves out the fourth, unused number of the vector.
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// The step gives a dynamic body that no contact reaches its solver's part without the solver,
// taking Bullet's solver to add to its velocity a zero change, then the step's force and torque
// impulses and the gyroscopic term: bit for bit, with zeros of both signs.
TEST(PhysicsDeterminism, BulletsSolverGivesABodyNoContactReachesOnlyItsForces) {
    btSequentialImpulseConstraintSolver solver;
    BulletWorld bullet(solver);
    // Three different half extents give a different inertia about each axis, so the gyroscopic
    // term is not simply zero.
    btBoxShape box(btVector3(0.5f, 0.25f, 1));
    btVector3 inertia;
    box.calculateLocalInertia(2, inertia);
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(2, nullptr, &box, inertia));
    body.setFlags(body.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    bullet.world.addRigidBody(&body);
    // Keeps the body awake, so that the step is sure to treat it.
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setLinearVelocity(btVector3(-0.0f, 3.5f, 0.0f));
    body.setAngularVelocity(btVector3(0.3f, -0.0f, 1.7f));
    body.applyCentralForce(btVector3(1.25f, 0, -7));
    body.applyTorque(btVector3(0.5f, -2, 0));
    const btScalar step = 1.0f / 50;
    const btVector3 zero(0, 0, 0);
    // Adding zero is not idle: -0.0 + 0.0 is +0.0, so leaving it out could change the sign bit
    // that sameBits looks at. The expected values are worked out before the step, because the step
    // changes the velocities they start from.
    const btVector3 linear =
        body.getLinearVelocity() + zero + body.getTotalForce() * body.getInvMass() * step;
    btVector3 torque = body.getTotalTorque() * body.getInvInertiaTensorWorld() * step;
    // The gyroscopic part is added to the torque first and the sum to the velocity afterwards;
    // rounding makes floating-point sums depend on that grouping.
    torque += body.computeGyroscopicImpulseImplicit_Body(step);
    const btVector3 angular = body.getAngularVelocity() + zero + torque;
    // With 0 as the number of substeps Bullet takes one step of exactly the given length, instead
    // of dividing time into its own fixed steps.
    bullet.world.stepSimulation(step, 0);
    EXPECT_TRUE(sameBits(body.getLinearVelocity(), linear));
    EXPECT_TRUE(sameBits(body.getAngularVelocity(), angular));
    // The body is declared after the world and is destroyed before it, so the world has to let go
    // of it first.
    bullet.world.removeRigidBody(&body);
}

// The step keeps the turn Bullet finds for a kinematic body standing still (its two poses equal)
// and uses it again for the same basis, taking Bullet to find no motion and a turn that depends
// on the basis alone, wherever the body stands.
TEST(PhysicsDeterminism, BulletFindsTheSameTurnForAStillKinematicBodyWithTheSameBasis) {
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &box));
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // A turn about a skewed axis leaves no simple zeros or ones in the basis, so rounding has a
    // chance to show.
    btTransform pose(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f));
    std::vector<btVector3> turns;
    for (const btVector3& origin :
         {btVector3(4, -1, 9), btVector3(-3, 0.5f, 120), btVector3(0, 0, 0)}) {
        pose.setOrigin(origin);
        body.setWorldTransform(pose);
        // saveKinematicState works out velocity from the difference between this pose and the
        // world transform; setting both alike makes the body stand still.
        body.setInterpolationWorldTransform(pose);
        body.saveKinematicState(1.0f / 50);
        EXPECT_TRUE(sameBits(body.getLinearVelocity(), btVector3(0, 0, 0)));
        // The angular velocity is not required to be zero, just to be the same bits for each
        // origin. That is what allows it to be kept for a basis and used again elsewhere.
        turns.push_back(body.getAngularVelocity());
    }
    EXPECT_TRUE(sameBits(turns[1], turns[0]));
    EXPECT_TRUE(sameBits(turns[2], turns[0]));
}

// Hands on what Bullet's islands give the solver, and solves it.
struct RecordingSolver final : btSequentialImpulseConstraintSolver {
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* draw,
                        btDispatcher* dispatcher) override {
        // The pointers are recorded in the order received, ahead of the real solving, so nothing
        // done there can change what is compared.
        handed.insert(handed.end(), manifolds, manifolds + numManifolds);
        return btSequentialImpulseConstraintSolver::solveGroup(
            bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw,
            dispatcher);
    }
    std::vector<btPersistentManifold*> handed;
};

// The step hands the solver the contacts of a single island in the order Bullet's islands do,
// taking that to be the dispatcher's contacts that need a response, sorted with equal keys (which
// reverses four of them): a plank resting across four boxes.
TEST(PhysicsDeterminism, BulletsIslandsOrderTheContactsOfOneIslandAsASortWithEqualKeys) {
    RecordingSolver solver;
    BulletWorld bullet(solver);
    btBoxShape block(btVector3(0.5f, 0.5f, 0.5f));
    // The plank is 8 long and its underside lies at 0.74 - 0.25 = 0.49, just below the box tops at
    // 0.5, so it touches all four boxes in the very first step.
    btBoxShape plank(btVector3(4, 0.25f, 0.5f));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {
        // The world keeps raw pointers, so the bodies are held by unique_ptr: their addresses stay
        // the same when the vector grows.
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &block)));
        bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), {x, 0, 0}));
    }
    btVector3 inertia;
    plank.calculateLocalInertia(1, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &plank, inertia)));
    bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, 0.74f, 0}));
    for (const auto& body : bodies) bullet.world.addRigidBody(body.get());
    bullet.world.stepSimulation(1.0f / 50, 0);
    btAlignedObjectArray<btPersistentManifold*> sorted;
    for (int i = 0; i < bullet.dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = bullet.dispatcher.getManifoldByIndexInternal(i);
        // Pairs that need no response are skipped, as the solver is not handed them.
        if (bullet.dispatcher.needsResponse(manifold->getBody0(), manifold->getBody1()))
            sorted.push_back(manifold);
    }
    // An ASSERT, since the lines below take the address of element 0 and the order of fewer
    // contacts would prove little.
    ASSERT_EQ(sorted.size(), 4);
    const std::vector<btPersistentManifold*> unsorted(&sorted[0], &sorted[0] + sorted.size());
    // The comparison calls no element smaller than another, yet Bullet's quicksort still swaps
    // equal elements, so the order changes. A stable sort in its place would leave the list as it
    // was.
    sorted.quickSort(
        [](const btPersistentManifold*, const btPersistentManifold*) { return false; });
    const std::vector<btPersistentManifold*> expected(&sorted[0], &sorted[0] + sorted.size());
    // Makes sure that the sort really moved something; otherwise the next check would also pass
    // for contacts handed over unsorted.
    EXPECT_NE(expected, unsorted);
    EXPECT_EQ(solver.handed, expected);
    // The vector of bodies is destroyed before the world, so they are taken out of it while both
    // still exist.
    for (const auto& body : bodies) bullet.world.removeRigidBody(body.get());
}

}  // namespace
}  // namespace laneshift
