/*
 * Keeps the scene's objects as a tree of linked siblings and derives world poses from the local
 * ones. The root has no parent and its own pose is left out, so a top-level object's local pose is
 * its world pose. Deeper objects go through a matrix cached per object and checked against the
 * poses it was made from, so a pose can change without telling the children. Activation, copying
 * and destruction are handed to the scene.
 */
#include "platform/Object.hpp"

#include <cstddef>
#include <cstring>

#include <glm/gtx/transform.hpp>

#include "platform/Engine.hpp"
#include "platform/Scene.hpp"

namespace laneshift {

namespace {
// A pose that only moves: the world position of a child of a top-level object with such a pose is
// a plain sum, bit for bit what the matrices give, at a fraction of their cost.
bool movesOnly(const Transform& pose) {
    // The comparison is exact. The quaternion -1, 0, 0, 0 is the same rotation but fails it, which
    // costs only the slower matrix path.
    return pose.rotation == Quat{1, 0, 0, 0} && pose.scale == Vec3{1, 1, 1};
}
}  // namespace

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

// Deletes the whole subtree, reading each sibling link before its owner is freed. It does not
// unlink this object from its own parent.
Object::~Object() {
    Object* child = firstChild_;
    while (child) {
        Object* next = child->next_;
        delete child;
        child = next;
    }
}

Engine& Object::engine() const { return scene_->engine(); }

// The root is hidden from callers: a top-level object reports no parent.
Object* Object::parent() const { return parent_ == &scene_->root() ? nullptr : parent_; }

Object* Object::child(std::size_t index) const {
    // An index past the end gives nullptr.
    Object* c = firstChild_;
    while (c && index--) c = c->next_;
    return c;
}

std::vector<Object*> Object::children() const {
    std::vector<Object*> out;
    out.reserve(childCount_);
    for (Object* c = firstChild_; c; c = c->next_) out.push_back(c);
    return out;
}

// Appends as the last child. The object must be in no list, since its old links are overwritten.
void Object::link(Object* parent) {
    parent_ = parent;
    prev_ = parent->lastChild_;
    next_ = nullptr;
    (prev_ ? prev_->next_ : parent->firstChild_) = this;
    parent->lastChild_ = this;
    ++parent->childCount_;
}

// Needs a parent; a missing neighbour means the parent's first or last pointer has to move
// instead.
void Object::unlink() {
    (prev_ ? prev_->next_ : parent_->firstChild_) = next_;
    (next_ ? next_->prev_ : parent_->lastChild_) = prev_;
    --parent_->childCount_;
    parent_ = prev_ = next_ = nullptr;
}

// Keeps the world position and rotation across the move; the local scale stays as it is, so the
// world scale can change.
void Object::setParent(Object* parent) {
    Object* target = parent ? parent : &scene_->root();
    if (target == parent_) return;
    // Read before unlinking, because both are worked out through the old parent.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const bool wasActive = activeInHierarchy_;
    unlink();
    link(target);
    setPosition(worldPosition);
    setRotation(worldRotation);
    // Worked out from the new parent, as activeInHierarchy_ still holds the state under the old
    // one. The scene is told only when the result differs.
    const bool nowActive = activeSelf_ && (target == &scene_->root() || target->activeInHierarchy_);
    if (nowActive != wasActive) (nowActive ? scene_->activate(*this) : scene_->deactivate(*this));
}

// Takes the first child with each name and never backtracks: with two siblings "a" where only the
// second has a "b", "a/b" gives nullptr. An empty path gives this object.
Object* Object::find(std::string_view path) const {
    const Object* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (Object* c = current->firstChild_; c && !next; c = c->next_)
            if (c->name_ == part) next = c;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Object*>(current);
}

// The root's path is empty, so a top-level object's path is its bare name.
std::string Object::path() const {
    if (!parent_) return "";
    const std::string above = parent_->path();
    return above.empty() ? name_ : above + "/" + name_;
}

void Object::setActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    activeSelf_ = active;
    const bool parentActive = parent_ == &scene_->root() || parent_->activeInHierarchy_;
    // Under an inactive parent only the flag changes, as the object is inactive in the hierarchy
    // either way.
    if (!parentActive) return;
    active ? scene_->activate(*this) : scene_->deactivate(*this);
}

glm::mat4 Object::localToWorld() const {
    // Applied from right to left: scale, then rotation, then translation.
    const glm::mat4 local = glm::translate(local_.position) * glm::mat4_cast(local_.rotation) *
                            glm::scale(local_.scale);
    return parent_ && parent_->parent_ ? parent_->localToWorld() * local : local;
}

// Only for nested objects, as it reads two levels up without a check. True when the grandparent is
// the root and the parent neither turns nor scales.
bool Object::underMovingTopLevel() const {
    return !parent_->parent_->parent_ && movesOnly(parent_->local_);
}

// Returns the cached matrix, made again when a pose or the length of the chain has changed. The
// reference stays in place, but a later call may rewrite its content.
const Object::WorldMatrix& Object::worldMatrix() const {
    // The matrices follow from the chain's poses alone: while every one is the same bit for bit,
    // so are they.
    const auto same = [](const Transform& a, const Transform& b) {
        // Bits are compared, so 0 and -0 count as different; that costs one needless rebuild and
        // never a stale matrix.
        return std::memcmp(&a, &b, sizeof(Transform)) == 0;
    };
    if (!worldMatrix_) worldMatrix_ = std::make_unique<WorldMatrix>();
    WorldMatrix& cached = *worldMatrix_;
    std::size_t depth = 0;
    bool fresh = true;
    for (const Object* o = this; o->parent_; o = o->parent_, ++depth)
        fresh = fresh && depth < cached.chain.size() && same(o->local_, cached.chain[depth]);
    // The length check catches a chain that became shorter, as after a move to a higher parent. A
    // new cache has an empty chain, so an object below the root computes on its first call.
    if (fresh && depth == cached.chain.size()) return cached;
    cached.chain.clear();
    for (const Object* o = this; o->parent_; o = o->parent_) cached.chain.push_back(o->local_);
    cached.toWorld = localToWorld();
    // The old inverse belongs to the old matrix; inverse() makes a new one when first asked.
    cached.fromWorld.reset();
    return cached;
}

const glm::mat4& Object::WorldMatrix::inverse() const {
    if (!fromWorld) fromWorld = glm::inverse(toWorld);
    return *fromWorld;
}

Vec3 Object::nestedPosition() const {
    // A parent at (10, 0, 0) and a local position of (1, 2, 0) give (11, 2, 0).
    if (underMovingTopLevel()) return parent_->local_.position + local_.position;
    return Vec3(parent_->worldMatrix().toWorld * glm::vec4(local_.position, 1));
}

void Object::setNestedPosition(Vec3 position) {
    if (underMovingTopLevel()) {
        local_.position = position - parent_->local_.position;
        return;
    }
    // The parent's inverse takes the world position back into the parent's space.
    local_.position = Vec3(parent_->worldMatrix().inverse() * glm::vec4(position, 1));
}

Quat Object::nestedRotation() const { return parent_->rotation() * local_.rotation; }

void Object::setNestedRotation(Quat rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    local_.rotation = glm::inverse(parent_->rotation()) * rotation;
}

// The step is along the object's own axes, so it is turned by its rotation before being added.
void Object::translate(Vec3 delta) {
    if (topLevel()) {
        local_.position = local_.position + local_.rotation * delta;
        return;
    }
    // setPosition(position() + rotation() * delta), asking for the parent's pose once.
    const Vec3 turned = turnedStep(delta);
    if (underMovingTopLevel()) {
        const Vec3 world = parent_->local_.position + local_.position;
        // Keeps the order of operations of the two calls it replaces; adding the turned step
        // straight to the local position could round differently.
        local_.position = world + turned - parent_->local_.position;
        return;
    }
    // Stays valid through the write below, since the parent's chain does not include this object's
    // pose.
    const WorldMatrix& above = parent_->worldMatrix();
    const Vec3 world = Vec3(above.toWorld * glm::vec4(local_.position, 1));
    local_.position = Vec3(above.inverse() * glm::vec4(world + turned, 1));
}

Vec3 Object::turnedStep(Vec3 step) {
    if (parent_->parent_->parent_) return nestedRotation() * step;
    // Under a top-level parent the world rotation follows from the two local ones: while they
    // and the step are the same bit for bit, so is the turned step (the drifting decorations
    // take the same step every frame).
    const Turn now{parent_->local_.rotation, local_.rotation, step, {}};
    // Compares only the bytes before the result, so turned has to stay behind the inputs in Turn.
    if (turn_ && std::memcmp(turn_.get(), &now, offsetof(Turn, turned)) == 0) return turn_->turned;
    if (!turn_) turn_ = std::make_unique<Turn>();
    *turn_ = now;
    turn_->turned = nestedRotation() * step;
    return turn_->turned;
}

void Object::moveTowards(Vec3 target, float maxDistance) {
    const Vec3 current = position();
    const Vec3 offset = target - current;
    const float distance = glm::length(offset);
    // Lands exactly on the target instead of overshooting: 10 away with steps of 4 leaves 6, then
    // 2, then 0. The zero test prevents a division by zero when maxDistance is negative.
    if (distance <= maxDistance || distance == 0.0f) {
        setPosition(target);
    } else {
        setPosition(current + offset / distance * maxDistance);
    }
}

Object& Object::copy(Vec3 position, Quat rotation) {
    return scene_->copy(*this, position, rotation);
}

void Object::destroy() { scene_->markDestroyed(*this); }

Component& Object::add(std::unique_ptr<Component> component) {
    // Taken before the move empties the pointer. It stays valid as the vector grows, because only
    // the owning pointers are moved.
    Component& added = *component;
    components_.push_back(std::move(component));
    // Attached after it is stored, so the scene finds the component already on its object.
    scene_->attach(*this, added);
    return added;
}

}  // namespace laneshift
