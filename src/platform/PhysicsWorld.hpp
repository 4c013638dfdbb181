#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class btCollisionDispatcher;
struct btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace laneshift {

class BoxCollider;
class Log;
class Object;
class RigidBody;

// The Bullet world behind RigidBody and BoxCollider. The body and the collider of one object are
// one Bullet object; objects join while active. Steps are fixed, one at a time, and the contact
// and trigger events of a step are delivered after it, never from inside Bullet. Owned by the
// engine; warnings go to `log`.
class PhysicsWorld {
public:
    // One object's Bullet object, owned by the world (components hold a pointer to it).
    struct Body;

    explicit PhysicsWorld(Log& log);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    // A component's object joins the world, or gains that component's part of its Bullet object.
    void attach(RigidBody& body);
    void attach(BoxCollider& collider);
    // The component's part leaves; with its last part the object leaves, and every trigger it was
    // inside reports the exit: at once, or after the events being delivered when one of them
    // made it leave.
    void detach(RigidBody& body);
    void detach(BoxCollider& collider);

    // One fixed step of game time: every body takes its object's pose and its component's
    // settings, queued forces act, Bullet steps once, dynamic bodies move their objects, then
    // the contacts and trigger entries and exits that began or ended are delivered.
    void step();

    // Sees every solid contact and trigger entry that begins, before the objects' components do;
    // `trigger` tells an entry from a contact. For tools that watch a run (the balance report).
    using Watch = std::function<void(const Object& a, const Object& b, bool trigger)>;
    void setWatch(Watch watch) { watch_ = std::move(watch); }

private:
    struct Pair;
    struct Event;

    // The bit of a layer in the collision filter; 0 past the 64th name.
    std::uint64_t layerBit(const std::string& layer);

    Body& bodyOf(Object& object);
    void release(Body& body);
    void dropStaleContacts();
    void collectPairs();
    void compareWithLastStep();
    void endPairsOf(const Body& body);
    void deliver();

    Log& log_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unordered_map<std::string, std::uint64_t> layerBits_;
    // Declared before the world: the world is destroyed first, while its bodies still exist.
    std::vector<std::unique_ptr<Body>> bodies_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::uint64_t nextId_ = 0;
    std::vector<Pair> lastPairs_;  // sorted: the pairs touching after the last step
    std::vector<Pair> pairs_;      // sorted: this step's
    std::vector<Event> events_;
    bool delivering_ = false;
    Watch watch_;
};

}  // namespace laneshift
