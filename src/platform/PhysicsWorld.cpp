#include "platform/PhysicsWorld.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/BoxCollider.hpp"
#include "platform/Log.hpp"
#include "platform/Object.hpp"
#include "platform/RigidBody.hpp"
#include "platform/Scene.hpp"
#include "platform/Time.hpp"

namespace laneshift {

namespace {

const btVector3 kGravity(0, -9.81f, 0);
const btVector3 kZero(0, 0, 0);
// Bullet takes a body of mass 0 for a static one.
constexpr float kMinimumMass = 1e-6f;

enum class Motion { Dynamic, Kinematic, Static };

// Collision filter categories, one bit each: the motion, and whether the box is a trigger.
constexpr int kCategories = 6;
constexpr int categoryOf(Motion motion, bool trigger) {
    return static_cast<int>(motion) * 2 + (trigger ? 1 : 0);
}
constexpr bool hasBody(int category) { return category / 2 != static_cast<int>(Motion::Static); }
constexpr bool isDynamic(int category) { return category / 2 == static_cast<int>(Motion::Dynamic); }
constexpr bool isTrigger(int category) { return category % 2 == 1; }
// Whether Bullet looks at a pair at all: a trigger meets anything when one of the two has a
// body, kinematic or not; two solid boxes meet only when one of them is dynamic. Bullet's
// default filter would drop every kinematic-static and kinematic-kinematic pair.
constexpr bool meets(int a, int b) {
    return (hasBody(a) || hasBody(b)) &&
           (isTrigger(a) || isTrigger(b) || isDynamic(a) || isDynamic(b));
}
constexpr int maskOf(int category) {
    int mask = 0;
    for (int other = 0; other < kCategories; ++other)
        if (meets(category, other)) mask |= 1 << other;
    return mask;
}

btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat fromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Bullet's linear or angular factor for a lock: 0 on a locked axis.
btVector3 factorFor(Vec3 freeze) {
    return {freeze.x != 0 ? 0.0f : 1.0f, freeze.y != 0 ? 0.0f : 1.0f, freeze.z != 0 ? 0.0f : 1.0f};
}

bool isPlusZero(float v) { return v == 0.0f && !std::signbit(v); }

bool sameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int row = 0; row < 3; ++row)
        if (std::memcmp(a[row].m_floats, b[row].m_floats, 3 * sizeof(btScalar)) != 0) return false;
    return true;
}

bool isZero(const btVector3& v) { return v.x() == 0 && v.y() == 0 && v.z() == 0; }

// The unturned basis, bit for bit: ones and +0s.
bool isUnturned(const btMatrix3x3& basis) {
    static const btMatrix3x3 kUnturned = btMatrix3x3::getIdentity();
    return sameBits(basis, kUnturned);
}

// Bullet's integration of a body's pose over a step (btTransformUtil::integrateTransform). It
// keeps the unturned basis of a body that does not spin bit for bit (a test holds Bullet to
// that), so only the origin needs working out then.
void integrate(const btRigidBody& body, btScalar timeStep, btTransform& predicted) {
    const btTransform& now = body.getWorldTransform();
    if (isZero(body.getAngularVelocity()) && isUnturned(now.getBasis())) {
        predicted.setBasis(now.getBasis());
        predicted.setOrigin(now.getOrigin() + body.getLinearVelocity() * timeStep);
    } else {
        btTransformUtil::integrateTransform(now, body.getLinearVelocity(),
                                            body.getAngularVelocity(), timeStep, predicted);
    }
}

Vec3 worldScale(const Object& object) {
    Vec3 scale = object.localScale();
    for (const Object* up = object.parent(); up; up = up->parent()) scale *= up->localScale();
    return scale;
}

// What the components ask of a body, read before every step.
struct Setup {
    Motion motion = Motion::Static;
    bool touches = false;  // has an enabled collider
    bool trigger = false;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    Vec3 offset{0, 0, 0};  // the box's centre from the object's origin, scaled, in its frame
    float mass = 0;
    bool gravity = false;
    Vec3 freezePosition{0, 0, 0};
    Vec3 freezeRotation{0, 0, 0};
    std::uint64_t layer = 0;     // the object's layer's filter bit
    std::uint64_t excludes = 0;  // the bits of the layers the box never meets

    int group() const { return touches ? 1 << categoryOf(motion, trigger) : 0; }
    int mask() const { return touches ? maskOf(categoryOf(motion, trigger)) : 0; }
    bool meetsLayerOf(const Setup& other) const {
        return (excludes & other.layer) == 0 && (other.excludes & layer) == 0;
    }
    bool operator==(const Setup&) const = default;
};

// What a setup is worked out from, kept bit for bit: while they stay the same, so does the setup.
struct Inputs {
    // The bits of `parts`.
    static constexpr std::uint32_t kCollider = 1;
    static constexpr std::uint32_t kEnabled = 2;
    static constexpr std::uint32_t kTrigger = 4;
    static constexpr std::uint32_t kBody = 8;
    static constexpr std::uint32_t kKinematic = 16;
    static constexpr std::uint32_t kGravity = 32;

    std::uint64_t layer = 0;
    std::uint64_t excludes = 0;
    Vec3 scale{1, 1, 1};  // the object's world scale
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};
    Vec3 freezePosition{0, 0, 0};
    Vec3 freezeRotation{0, 0, 0};
    float mass = 0;
    std::uint32_t parts = 0;

    bool has(std::uint32_t part) const { return (parts & part) != 0; }
    // Up to the end of `parts`: the tail padding after it holds no value.
    bool sameBits(const Inputs& other) const {
        return std::memcmp(this, &other, offsetof(Inputs, parts) + sizeof(parts)) == 0;
    }
};
// Nothing but padding at the end: sameBits compares only values.
static_assert(offsetof(Inputs, parts) == 2 * sizeof(std::uint64_t) + 16 * sizeof(float));

Setup setupFrom(const Inputs& in) {
    Setup next;
    next.layer = in.layer;
    next.excludes = in.excludes;
    // Without a collider, a unit box still gives the body its inertia.
    next.halfExtents = glm::abs(in.scale) * 0.5f;
    if (in.has(Inputs::kCollider)) {
        next.touches = in.has(Inputs::kEnabled);
        next.trigger = in.has(Inputs::kTrigger);
        next.halfExtents = glm::abs(in.size * in.scale) * 0.5f;
        next.offset = in.center * in.scale;
    }
    if (in.has(Inputs::kBody)) {
        next.motion = in.has(Inputs::kKinematic) ? Motion::Kinematic : Motion::Dynamic;
        next.mass = std::max(in.mass, kMinimumMass);
        next.gravity = in.has(Inputs::kGravity);
        next.freezePosition = in.freezePosition;
        next.freezeRotation = in.freezeRotation;
    }
    return next;
}

enum class EventKind { Contact, Enter, Exit };

// Inactive and destroyed objects get nothing, nor does a scene being unloaded.
bool receives(const Object& object) {
    return object.activeInHierarchy() && object.scene().root().activeInHierarchy();
}

void notify(Object& to, Object& other, EventKind kind) {
    const auto& components = to.components();
    // Components added by a hook wait for the next event.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count && receives(to); ++i) {
        Component& component = *components[i];
        switch (kind) {
            case EventKind::Contact:
                component.onContact(other);
                break;
            case EventKind::Enter:
                component.onTriggerEnter(other);
                break;
            case EventKind::Exit:
                component.onTriggerExit(other);
                break;
        }
    }
}

// Bullet's world without the search for predictive contacts: no body here moves continuously
// (continuous collision is never switched on), so that search never finds any.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

    // Bullet's, without damping: no body here is damped, and a factor of exactly 1 (what
    // damping 0 gives) changes no velocity.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isStaticOrKinematicObject())
                integrate(*body, timeStep, body->getInterpolationWorldTransform());
        }
    }

    // Bullet's, through Body::proceedTo, for this world: no body moves continuously (no motion
    // clamp) and no predictive contact gives a restitution.
    void integrateTransforms(btScalar timeStep) override;

    // Bullet's, through updateBounds.
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (m_forceUpdateAllAabbs || object->isActive()) updateBounds(*object);
        }
    }

public:
    // Bullet's hands each body's pose to its motion state, and no body here has one.
    void synchronizeMotionStates() override {}

    // Bullet's updateSingleAabb, bit for bit, with the box's bounds worked out here rather than
    // through the shape's virtual calls: every body here is a box.
    void updateBounds(btCollisionObject& object) {
        const btCollisionShape* shape = object.getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return updateSingleAabb(&object);
        const auto& box = static_cast<const btBoxShape&>(*shape);
        const btVector3& half = box.getHalfExtentsWithoutMargin();
        const btScalar margin = box.btConvexInternalShape::getMargin();
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        btVector3 low;
        btVector3 high;
        btTransformAabb(half, margin, object.getWorldTransform(), low, high);
        low -= threshold;
        high += threshold;
        if (getDispatchInfo().m_useContinuous &&
            object.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
            !object.isStaticOrKinematicObject()) {
            btVector3 predictedLow;
            btVector3 predictedHigh;
            btTransformAabb(half, margin, object.getInterpolationWorldTransform(), predictedLow,
                            predictedHigh);
            predictedLow -= threshold;
            predictedHigh += threshold;
            low.setMin(predictedLow);
            high.setMax(predictedHigh);
        }
        // Bullet's own handling of a box grown out of bounds.
        if (!(object.isStaticObject() || (high - low).length2() < btScalar(1e12)))
            return updateSingleAabb(&object);
        m_broadphasePairCache->setAabb(object.getBroadphaseHandle(), low, high, m_dispatcher1);
    }

    // Bullet's, for solid boxes only (a trigger's velocity enters no contact, so working it out
    // from the trigger's last pose is wasted), through Body::saveKinematicState.
    void saveKinematicState(btScalar timeStep) override;

protected:
    // Worked out in solveConstraints, and only where Bullet's own are needed.
    void calculateSimulationIslands() override {}
    void solveConstraints(btContactSolverInfo& info) override;

    // Bullet's changes nothing on a body that never sleeps, and here none does.
    void updateActivationState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->getActivationState() != DISABLE_DEACTIVATION)
                return btDiscreteDynamicsWorld::updateActivationState(timeStep);
    }

private:
    bool gatherOneIsland(const btContactSolverInfo& info);
    bool touched(const btCollisionObject* body) const;

    // This step's contacts that need a response, and the dynamic bodies in them.
    btAlignedObjectArray<btPersistentManifold*> contacts_;
    btAlignedObjectArray<btCollisionObject*> touched_;
};

// What Bullet's solver does to a dynamic body that no contact reaches: the step's force and
// torque enter its velocity, after the (zero) change the contacts made; initSolverBody,
// convertBodies and writeBackBodies, with the same arithmetic in the same order.
void solveAlone(btRigidBody& body, const btContactSolverInfo& info) {
    const btScalar step = info.m_timeStep;
    const btVector3 forceImpulse = body.getTotalForce() * body.getInvMass() * step;
    btVector3 torqueImpulse = body.getTotalTorque() * body.getInvInertiaTensorWorld() * step;
    if (body.getInvMass() != 0) {
        const int flags = body.getFlags();
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
            torqueImpulse -= body.computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) *
                             body.getInvInertiaTensorWorld() * step;
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
            torqueImpulse += body.computeGyroscopicImpulseImplicit_World(step);
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
            torqueImpulse += body.computeGyroscopicImpulseImplicit_Body(step);
    }
    body.setLinearVelocity(body.getLinearVelocity() + kZero + forceImpulse);
    body.setAngularVelocity(body.getAngularVelocity() + kZero + torqueImpulse);
}

// Bullet's islands and solver when every contact is in one island (the usual case here: the
// cube's): Bullet would sort the contacts by island, all with the same key, and hand them to the
// solver in one batch with every dynamic body; the bodies no contact reaches only take their
// forces (solveAlone), so the solver gets the others. Anything else goes through Bullet's own.
void StepWorld::solveConstraints(btContactSolverInfo& info) {
    if (!gatherOneIsland(info)) {
        btDiscreteDynamicsWorld::calculateSimulationIslands();
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    // Bullet's sort by island is not stable: with every key the same it still reorders, and the
    // solver must meet the contacts in Bullet's order.
    contacts_.quickSort(
        [](const btPersistentManifold*, const btPersistentManifold*) { return false; });
    if (contacts_.size() > 0)
        m_constraintSolver->solveGroup(&touched_[0], touched_.size(), &contacts_[0],
                                       contacts_.size(), nullptr, 0, info, getDebugDrawer(),
                                       m_dispatcher1);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject() && !touched(body)) solveAlone(*body, info);
    }
}

// This step's contacts and their dynamic bodies, when Bullet's islands would put every contact
// in one island, solved in one batch, and change no body's sleep: no joints, no body that may
// sleep (a kinematic contact's wake-up changes nothing on the others), and one dynamic body
// that every contact shares.
bool StepWorld::gatherOneIsland(const btContactSolverInfo& info) {
    contacts_.resize(0);
    touched_.resize(0);
    if (m_constraints.size() != 0) return false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getActivationState() != DISABLE_DEACTIVATION) return false;
    const int count = m_dispatcher1->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = m_dispatcher1->getManifoldByIndexInternal(i);
        if (m_dispatcher1->needsResponse(manifold->getBody0(), manifold->getBody1()))
            contacts_.push_back(manifold);
    }
    if (contacts_.size() > info.m_minimumSolverBatchSize) return false;
    if (contacts_.size() == 0) return true;
    // The dynamic ones of the first contact's bodies, kept while every later contact has them.
    const btCollisionObject* shared[2] = {contacts_[0]->getBody0(), contacts_[0]->getBody1()};
    for (const btCollisionObject*& body : shared) {
        if (body->isStaticOrKinematicObject()) body = nullptr;
        for (int i = 1; body && i < contacts_.size(); ++i)
            if (contacts_[i]->getBody0() != body && contacts_[i]->getBody1() != body)
                body = nullptr;
    }
    if (!shared[0] && !shared[1]) return false;
    for (int i = 0; i < contacts_.size(); ++i)
        for (const btCollisionObject* body : {contacts_[i]->getBody0(), contacts_[i]->getBody1()})
            if (!body->isStaticOrKinematicObject() && !touched(body))
                touched_.push_back(const_cast<btCollisionObject*>(body));
    return true;
}

bool StepWorld::touched(const btCollisionObject* body) const {
    for (int i = 0; i < touched_.size(); ++i)
        if (touched_[i] == body) return true;
    return false;
}

}  // namespace

struct PhysicsWorld::Body {
    Body(Object& owner, std::uint64_t serial);
    // Takes the components' settings and the object's pose, and queues the body's inputs.
    void sync(PhysicsWorld& physics);
    // Moves a dynamic body's object to where the step left it.
    void writeBack();
    // Bullet's setCenterOfMassTransform for a dynamic body, with the world inertia worked out
    // again only for a basis other than the one it was last worked out from.
    void proceedTo(const btTransform& pose);
    // Bullet's btRigidBody::saveKinematicState (no body here has a motion state), with the turn
    // found between a still pose and itself kept for the next step with the same basis.
    void saveKinematicState(btScalar timeStep);

    Object* object;
    RigidBody* rigidBody = nullptr;
    BoxCollider* collider = nullptr;
    std::uint64_t id;       // in order of creation: orders pairs and events
    std::size_t index = 0;  // in the world's bodies
    Setup setup;
    bool inWorld = false;
    bool poseStale = true;
    bool teleported = false;  // in this step's sync
    Vec3 position{0, 0, 0};   // the object's world pose when last synced
    Quat rotation{1, 0, 0, 0};
    std::optional<btBoxShape> box;
    btRigidBody rigid;
    btMatrix3x3 inertiaBasis;  // the basis the world inertia was last worked out from

private:
    Inputs read(PhysicsWorld& physics);
    void readLayers(PhysicsWorld& physics);
    void reconfigure(StepWorld& world, const Setup& next);
    void configure();
    void teleport(StepWorld& world);
    // The box's offset from its object's origin, turned with it.
    Vec3 turnedOffset(Quat turn) const { return centred_ ? setup.offset : turn * setup.offset; }
    // The basis of a rotation: a dynamic body is posed with the same one step after step.
    const btMatrix3x3& basisOf(Quat turn);
    void refreshInertia();
    void applyInputs();

    // What the setup's layer bits were taken from, looked up again only when it changes.
    std::optional<std::uint32_t> labelsRead_;
    std::vector<std::string> excludedNames_;
    std::uint64_t layer_ = 0;
    std::uint64_t excludes_ = 0;
    // What the setup was last worked out from, and whether it came out equal to the setup.
    Inputs inputs_;
    bool settled_ = false;
    // Most boxes sit on the origin, and turning (+0, +0, +0) gives (+0, +0, +0) bit for bit
    // whatever the rotation.
    bool centred_ = true;
    // The rotation basisOf last turned into a basis, and that basis.
    std::optional<Quat> posedRotation_;
    btMatrix3x3 posedBasis_;
    // The basis writeBack last turned into a rotation, and that rotation.
    std::optional<btMatrix3x3> readBasis_;
    Quat readRotation_{1, 0, 0, 0};
    // The angular velocity Bullet found for a kinematic body standing still over a step of that
    // length with that basis: a function of the two alone.
    struct StillTurn {
        btScalar step;
        btMatrix3x3 basis;
        btVector3 velocity;
    };
    std::optional<StillTurn> stillTurn_;
};

namespace {

// Bullet's own group and mask test, then the layers the boxes exclude.
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        return setupOf(a).meetsLayerOf(setupOf(b));
    }
    static const Setup& setupOf(const btBroadphaseProxy* proxy) {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return static_cast<const PhysicsWorld::Body*>(object->getUserPointer())->setup;
    }
};

}  // namespace

// Two bodies touching after a step, the lower id first.
struct PhysicsWorld::Pair {
    std::uint64_t low;
    std::uint64_t high;
    bool trigger;
    Object* lowObject;
    Object* highObject;

    auto key() const { return std::tie(low, high, trigger); }
    bool operator<(const Pair& other) const { return key() < other.key(); }
    bool operator==(const Pair& other) const { return key() == other.key(); }
};

struct PhysicsWorld::Event {
    EventKind kind;
    Object* a;
    Object* b;
};

PhysicsWorld::Body::Body(Object& owner, std::uint64_t serial)
    : object(&owner),
      id(serial),
      box(std::in_place, toBullet(setup.halfExtents)),
      rigid(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &*box)) {
    rigid.setUserPointer(this);
    // Gravity is set per body; adding a body to the world must not reset it.
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

void PhysicsWorld::Body::readLayers(PhysicsWorld& physics) {
    if (labelsRead_ != object->labelChanges()) {
        labelsRead_ = object->labelChanges();
        layer_ = physics.layerBit(object->layer());
    }
    // Without a collider nothing is excluded.
    if (!collider) {
        excludedNames_.clear();
        excludes_ = 0;
        return;
    }
    if (collider->excludeLayers != excludedNames_) {
        excludedNames_ = collider->excludeLayers;
        excludes_ = 0;
        for (const std::string& name : excludedNames_) excludes_ |= physics.layerBit(name);
    }
}

Inputs PhysicsWorld::Body::read(PhysicsWorld& physics) {
    readLayers(physics);
    Inputs in;
    in.layer = layer_;
    in.excludes = excludes_;
    in.scale = worldScale(*object);
    if (collider) {
        in.parts |= Inputs::kCollider | (collider->enabled ? Inputs::kEnabled : 0u) |
                    (collider->isTrigger ? Inputs::kTrigger : 0u);
        in.size = collider->size;
        in.center = collider->center;
    }
    if (rigidBody) {
        in.parts |= Inputs::kBody | (rigidBody->isKinematic ? Inputs::kKinematic : 0u) |
                    (rigidBody->useGravity ? Inputs::kGravity : 0u);
        in.mass = rigidBody->mass;
        in.freezePosition = rigidBody->freezePosition;
        in.freezeRotation = rigidBody->freezeRotation;
    }
    return in;
}

// Flattened, as is integrateTransforms: every body passes through it every step, and its small
// calls cost more than their arithmetic. Inlining changes no operation and no order.
[[gnu::flatten]] void PhysicsWorld::Body::sync(PhysicsWorld& physics) {
    auto& world = static_cast<StepWorld&>(*physics.world_);
    teleported = false;
    const Inputs inputs = read(physics);
    // The same inputs give the setup compared last time, equal then unless a NaN made it unequal
    // to itself.
    if (!inWorld || !settled_ || !inputs.sameBits(inputs_)) {
        inputs_ = inputs;
        const Setup next = setupFrom(inputs);
        if (!inWorld || next != setup) reconfigure(world, next);
        settled_ = next == setup;
    }
    teleport(world);
    applyInputs();
}

void PhysicsWorld::Body::reconfigure(StepWorld& world, const Setup& next) {
    // Bullet takes the filter, and whether a body is static, when the body is added; removing
    // it also drops contact points that a new size would leave floating off the box.
    const bool readd = !inWorld || next.motion != setup.motion || next.group() != setup.group() ||
                       next.layer != setup.layer || next.excludes != setup.excludes ||
                       next.halfExtents != setup.halfExtents;
    if (readd && inWorld) {
        world.removeRigidBody(&rigid);
        inWorld = false;
    }
    // A fresh box in place: the body keeps pointing at it.
    if (next.halfExtents != setup.halfExtents) box.emplace(toBullet(next.halfExtents));
    setup = next;
    centred_ =
        isPlusZero(setup.offset.x) && isPlusZero(setup.offset.y) && isPlusZero(setup.offset.z);
    configure();
    poseStale = true;
    // Posed before it is added, so that Bullet's first bounds are where the box is.
    teleport(world);
    if (readd) {
        world.addRigidBody(&rigid, setup.group(), setup.mask());
        // Nothing sleeps: a sleeping body drops its forces and misses contacts.
        rigid.forceActivationState(setup.motion == Motion::Static ? ISLAND_SLEEPING
                                                                  : DISABLE_DEACTIVATION);
        inWorld = true;
    }
}

void PhysicsWorld::Body::configure() {
    const bool dynamic = setup.motion == Motion::Dynamic;
    btVector3 inertia = kZero;
    if (dynamic) box->calculateLocalInertia(setup.mass, inertia);
    rigid.setMassProps(dynamic ? setup.mass : 0, inertia);
    refreshInertia();
    // After setMassProps, which marks every massless body static.
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (setup.motion == Motion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (setup.motion == Motion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (setup.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid.setCollisionFlags(flags);
    rigid.setGravity(dynamic && setup.gravity ? kGravity : kZero);
    rigid.setLinearFactor(factorFor(setup.freezePosition));
    rigid.setAngularFactor(factorFor(setup.freezeRotation));
    // A body that cannot turn never spins, and its gyroscopic term is zero: skip working it out.
    const bool turns = setup.freezeRotation != Vec3(1, 1, 1);
    rigid.setFlags(turns ? rigid.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                         : rigid.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (!dynamic) {
        rigid.setLinearVelocity(kZero);
        rigid.setAngularVelocity(kZero);
    }
}

void PhysicsWorld::Body::teleport(StepWorld& world) {
    const Vec3 p = object->position();
    const Quat r = object->rotation();
    const bool turned = poseStale || r != rotation;
    if (!turned && p == position) return;
    position = p;
    rotation = r;
    poseStale = false;
    teleported = true;
    // Only a dynamic body's step turns its basis; any other keeps the one its last pose built.
    btTransform& pose = rigid.getWorldTransform();
    if (turned || setup.motion == Motion::Dynamic) pose.setBasis(basisOf(r));
    pose.setOrigin(toBullet(p + turnedOffset(r)));
    // What setCenterOfMassTransform does, with the world inertia worked out again only when
    // the body turned. Bullet derives a kinematic body's velocity from its interpolation pose:
    // a teleport must carry no velocity.
    rigid.setInterpolationWorldTransform(pose);
    rigid.setInterpolationLinearVelocity(rigid.getLinearVelocity());
    rigid.setInterpolationAngularVelocity(rigid.getAngularVelocity());
    if (turned) refreshInertia();
    // Bullet refreshes the bounds of moving bodies only.
    if (setup.motion == Motion::Static && inWorld) world.updateBounds(rigid);
}

const btMatrix3x3& PhysicsWorld::Body::basisOf(Quat r) {
    if (!posedRotation_ || std::memcmp(&r, &*posedRotation_, sizeof r) != 0) {
        posedRotation_ = r;
        posedBasis_.setRotation(toBullet(r));
    }
    return posedBasis_;
}

void PhysicsWorld::Body::refreshInertia() {
    rigid.updateInertiaTensor();
    inertiaBasis = rigid.getWorldTransform().getBasis();
}

void PhysicsWorld::Body::proceedTo(const btTransform& pose) {
    rigid.setInterpolationWorldTransform(pose);
    rigid.setInterpolationLinearVelocity(rigid.getLinearVelocity());
    rigid.setInterpolationAngularVelocity(rigid.getAngularVelocity());
    rigid.setWorldTransform(pose);
    if (!sameBits(pose.getBasis(), inertiaBasis)) refreshInertia();
}

void PhysicsWorld::Body::applyInputs() {
    if (!rigidBody) return;
    const bool dynamic = setup.motion == Motion::Dynamic;
    // Bullet applies the position lock to forces and contacts, not to a velocity it is given.
    if (dynamic && rigidBody->velocitySet_)
        rigid.setLinearVelocity(toBullet(rigidBody->velocity_) * rigid.getLinearFactor());
    rigidBody->velocitySet_ = false;
    if (dynamic && rigidBody->force_ != Vec3(0, 0, 0))
        rigid.applyCentralForce(toBullet(rigidBody->force_));
}

void PhysicsWorld::Body::writeBack() {
    if (!rigidBody) return;
    rigidBody->force_ = Vec3(0, 0, 0);
    if (setup.motion != Motion::Dynamic) {
        rigidBody->velocity_ = Vec3(0, 0, 0);
        return;
    }
    rigidBody->velocity_ = fromBullet(rigid.getLinearVelocity());
    const btTransform& pose = rigid.getWorldTransform();
    // Most steps leave the basis as it was: its rotation is then the one read last time.
    if (!readBasis_ || !sameBits(pose.getBasis(), *readBasis_)) {
        readBasis_ = pose.getBasis();
        readRotation_ = fromBullet(pose.getRotation());
    }
    const Quat r = readRotation_;
    object->setRotation(r);
    object->setPosition(fromBullet(pose.getOrigin()) - turnedOffset(r));
    // Read back, so that the next step sees a teleport only when something moved the object.
    position = object->position();
    rotation = object->rotation();
}

void PhysicsWorld::Body::saveKinematicState(btScalar timeStep) {
    const btTransform& from = rigid.getInterpolationWorldTransform();
    const btTransform& to = rigid.getWorldTransform();
    // Every teleport leaves the two poses equal. Between equal poses with a finite origin Bullet
    // finds no motion (x - x is +0), and leaves the poses as they were.
    const bool still = timeStep != 0 && std::memcmp(&from, &to, sizeof to) == 0 &&
                       std::isfinite(to.getOrigin().x()) && std::isfinite(to.getOrigin().y()) &&
                       std::isfinite(to.getOrigin().z());
    if (still && stillTurn_ && stillTurn_->step == timeStep &&
        sameBits(to.getBasis(), stillTurn_->basis)) {
        rigid.setLinearVelocity(kZero);
        rigid.setAngularVelocity(stillTurn_->velocity);
        rigid.setInterpolationLinearVelocity(kZero);
        rigid.setInterpolationAngularVelocity(stillTurn_->velocity);
        return;
    }
    rigid.saveKinematicState(timeStep);
    if (still) stillTurn_ = StillTurn{timeStep, to.getBasis(), rigid.getAngularVelocity()};
}

namespace {

void StepWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isKinematicObject() && body->hasContactResponse() &&
            body->getActivationState() != ISLAND_SLEEPING)
            static_cast<PhysicsWorld::Body*>(body->getUserPointer())->saveKinematicState(timeStep);
    }
}

[[gnu::flatten]] void StepWorld::integrateTransforms(btScalar timeStep) {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        body.setHitFraction(1);
        if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
        integrate(body, timeStep, predicted);
        static_cast<PhysicsWorld::Body*>(body.getUserPointer())->proceedTo(predicted);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Log& log)
    : log_(log),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<LayerFilter>()),
      world_(std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                         configuration_.get())) {
    // Static boxes refresh their bounds when moved, not every step.
    world_->setForceUpdateAllAabbs(false);
    // Moved boxes are tested against the trees once a step, not one by one as each is moved.
    broadphase_->m_deferedcollide = true;
    // A teleported body's contacts may start afresh every step, without the last step's
    // impulses to start from; Bullet's 10 iterations then leave a cube resting on scrolling
    // track trembling and creeping, 20 settle it.
    world_->getSolverInfo().m_numIterations = 20;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Every box here moves every step, most by a fixed stride along the track: looser bounds in
    // the broadphase's tree, stretched the way a box moves, let it go several steps before the
    // tree is rebuilt around it. Narrowphase still decides every contact.
    gDbvtMargin = 0.3f;
    broadphase_->m_prediction = 0.5f;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::attach(RigidBody& body) {
    Object& object = body.object();
    if (object.get<RigidBody>() != &body) {
        log_.warn("physics", object.path() + ": only the first RigidBody of an object acts");
        return;
    }
    Body& joined = bodyOf(object);
    joined.rigidBody = &body;
    body.body_ = &joined;
}

void PhysicsWorld::attach(BoxCollider& collider) {
    Object& object = collider.object();
    if (object.get<BoxCollider>() != &collider) {
        log_.warn("physics", object.path() + ": only the first BoxCollider of an object acts");
        return;
    }
    Body& joined = bodyOf(object);
    joined.collider = &collider;
    collider.body_ = &joined;
}

void PhysicsWorld::detach(RigidBody& body) {
    Body* left = std::exchange(body.body_, nullptr);
    if (!left) return;
    left->rigidBody = nullptr;
    body.force_ = Vec3(0, 0, 0);
    release(*left);
}

void PhysicsWorld::detach(BoxCollider& collider) {
    Body* left = std::exchange(collider.body_, nullptr);
    if (!left) return;
    left->collider = nullptr;
    release(*left);
}

std::uint64_t PhysicsWorld::layerBit(const std::string& layer) {
    if (const auto it = layerBits_.find(layer); it != layerBits_.end()) return it->second;
    constexpr std::size_t kBits = 64;
    std::uint64_t bit = 0;
    if (layerBits_.size() < kBits)
        bit = std::uint64_t{1} << layerBits_.size();
    else
        log_.warn("physics", "more than 64 layers: \"" + layer + "\" is excluded by no box");
    layerBits_.emplace(layer, bit);
    return bit;
}

PhysicsWorld::Body& PhysicsWorld::bodyOf(Object& object) {
    if (const auto* body = object.get<RigidBody>(); body && body->body_) return *body->body_;
    if (const auto* collider = object.get<BoxCollider>(); collider && collider->body_)
        return *collider->body_;
    auto& made = bodies_.emplace_back(std::make_unique<Body>(object, nextId_++));
    made->index = bodies_.size() - 1;
    return *made;
}

void PhysicsWorld::release(Body& body) {
    // With one part left, the next step rebuilds the Bullet object from it.
    if (body.rigidBody || body.collider) return;
    if (body.inWorld) world_->removeRigidBody(&body.rigid);
    endPairsOf(body);
    const std::size_t index = body.index;
    std::swap(bodies_[index], bodies_.back());
    bodies_[index]->index = index;
    bodies_.pop_back();
    deliver();
}

void PhysicsWorld::step() {
    for (const auto& body : bodies_) body->sync(*this);
    dropStaleContacts();
    // One fixed step: Bullet's substepping would apply a one-step force in every substep.
    world_->stepSimulation(static_cast<btScalar>(kFixedStep), 0);
    for (const auto& body : bodies_) body->writeBack();
    collectPairs();
    compareWithLastStep();
    deliver();
}

void PhysicsWorld::dropStaleContacts() {
    // Bullet keeps contact points in each body's own frame, and drops those that no longer
    // match only after adding the step's new ones: a teleported body's old points would crowd
    // the new ones out of the four places a pair has, leaving a cube on one edge.
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (static_cast<const Body*>(a->getUserPointer())->teleported ||
            static_cast<const Body*>(b->getUserPointer())->teleported)
            manifold->refreshContactPoints(a->getWorldTransform(), b->getWorldTransform());
    }
}

void PhysicsWorld::collectPairs() {
    pairs_.clear();
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        const auto* a = static_cast<const Body*>(manifold->getBody0()->getUserPointer());
        const auto* b = static_cast<const Body*>(manifold->getBody1()->getUserPointer());
        if (a->id > b->id) std::swap(a, b);
        pairs_.push_back(
            {a->id, b->id, a->setup.trigger || b->setup.trigger, a->object, b->object});
    }
    std::sort(pairs_.begin(), pairs_.end());
    pairs_.erase(std::unique(pairs_.begin(), pairs_.end()), pairs_.end());
}

void PhysicsWorld::compareWithLastStep() {
    auto last = lastPairs_.cbegin();
    auto now = pairs_.cbegin();
    while (last != lastPairs_.cend() || now != pairs_.cend()) {
        if (now == pairs_.cend() || (last != lastPairs_.cend() && *last < *now)) {
            if (last->trigger)
                events_.push_back({EventKind::Exit, last->lowObject, last->highObject});
            ++last;
        } else if (last == lastPairs_.cend() || *now < *last) {
            const EventKind kind = now->trigger ? EventKind::Enter : EventKind::Contact;
            events_.push_back({kind, now->lowObject, now->highObject});
            ++now;
        } else {
            ++last;
            ++now;
        }
    }
    lastPairs_.swap(pairs_);
}

void PhysicsWorld::endPairsOf(const Body& body) {
    const auto involves = [&](const Pair& pair) {
        return pair.low == body.id || pair.high == body.id;
    };
    for (const Pair& pair : lastPairs_)
        if (involves(pair) && pair.trigger)
            events_.push_back({EventKind::Exit, pair.lowObject, pair.highObject});
    std::erase_if(lastPairs_, involves);
}

void PhysicsWorld::deliver() {
    // A delivery under way reaches the events its hooks add.
    if (delivering_) return;
    delivering_ = true;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event event = events_[i];  // a copy: hooks may add events
        if (watch_ && event.kind != EventKind::Exit)
            watch_(*event.a, *event.b, event.kind == EventKind::Enter);
        notify(*event.a, *event.b, event.kind);
        notify(*event.b, *event.a, event.kind);
    }
    events_.clear();
    delivering_ = false;
}

}  // namespace laneshift
