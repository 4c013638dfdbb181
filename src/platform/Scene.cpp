#include "platform/Scene.hpp"

#include <algorithm>

#include "platform/Animator.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneBuilder.hpp"

namespace laneshift {

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine),
      name_(std::move(name)),
      root_(*this, ""),
      materials_(engine.log()),
      render_(engine) {
    root_.activeInHierarchy_ = true;
}

Scene::~Scene() {
    // A scene dropped without an unload (a failed build) must leave no handles behind.
    for (Object* child = root_.firstChild_; child; child = child->next_) untrackTree(*child);
}

void Scene::untrackTree(Object& object) {
    for (Object* child = object.firstChild_; child; child = child->next_) untrackTree(*child);
    for (const auto& c : object.components_) engine_->untrack(c->handle_);
}

void Scene::setDescription(std::shared_ptr<const SceneDesc> description) {
    description_ = std::move(description);
}

Object& Scene::makeObject(std::string name, Object* parent) {
    Object* object = new Object(*this, std::move(name));
    object->link(parent ? parent : &root_);
    return *object;
}

void Scene::attach(Object& object, Component& component) {
    component.object_ = &object;
    component.order_ = nextOrder_++;
    component.handle_ = engine_->track(component);
}

void Scene::awaken() { activate(root_); }

void Scene::create(Object& object) {
    if (object.activeSelf_ && (!object.parent_ || object.parent_->activeInHierarchy_))
        activate(object);
}

Object& Scene::copy(const Object& original, Vec3 position, Quat rotation) {
    Object& made = SceneBuilder::buildCopy(*this, original, position, rotation);
    made.activeSelf_ = true;
    create(made);
    return made;
}

void Scene::activate(Object& object) {
    // Parents first, then children: each object's components in the order they are listed.
    if (&object != &root_) object.activeInHierarchy_ = true;
    for (auto& owned : object.components_) {
        Component& c = *owned;
        if (!c.created_) {
            c.created_ = true;
            c.onCreate();
        }
        // onCreate may have switched the object off again.
        if (!object.activeInHierarchy_ || object.destroyed_) return;
        c.onEnable();
        if (!c.queued_) {
            c.queued_ = true;
            pending_.push_back(&c);
        }
    }
    for (Object* child = object.firstChild_; child; child = child->next_)
        if (child->activeSelf_ && !child->destroyed_ && object.activeInHierarchy_) activate(*child);
}

void Scene::deactivate(Object& object) {
    if (!object.activeInHierarchy_) return;
    object.activeInHierarchy_ = false;
    for (auto& owned : object.components_) {
        Component& c = *owned;
        if (!c.created_) continue;
        leaveWalks(c);
        c.stopAllRoutines();
        c.onDisable();
    }
    for (Object* child = object.firstChild_; child; child = child->next_) deactivate(*child);
}

void Scene::leaveWalks(Component& c) {
    everyActive_.leave(c.order_);
    frame_.leave(c.order_);
    physics_.leave(c.order_);
    if (const auto it = byClass_.find(&c.info()); it != byClass_.end()) it->second.leave(c.order_);
}

void Scene::startPending() {
    // Two buffers swapped each frame: a start that creates more queues it for the next frame.
    starting_.clear();
    starting_.swap(pending_);
    // Joins keep scene order however the objects were activated.
    std::sort(starting_.begin(), starting_.end(),
              [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    for (Component* c : starting_) {
        c->queued_ = false;
        Object& object = c->object();
        if (!object.activeInHierarchy_ || object.destroyed_) continue;
        if (!c->started_) {
            c->started_ = true;
            c->onStart();
            if (!object.activeInHierarchy_ || object.destroyed_) continue;
        }
        const ClassInfo& info = c->info();
        everyActive_.join(*c, c->order_);
        if (info.hasFrame) frame_.join(*c, c->order_);
        if (info.hasPhysicsStep) physics_.join(*c, c->order_);
        byClass_[&info].join(*c, c->order_);
    }
}

void Scene::markDestroyed(Object& object) {
    if (object.destroyed_) return;
    deactivate(object);
    object.destroyed_ = true;
    destroyed_.push_back(&object);
    markSubtree(object);
}

void Scene::markSubtree(Object& object) {
    for (Object* child = object.firstChild_; child; child = child->next_) {
        child->destroyed_ = true;
        markSubtree(*child);
    }
}

void Scene::destroyTree(Object& object) {
    for (Object* child = object.firstChild_; child; child = child->next_) destroyTree(*child);
    for (const auto& c : object.components_) {
        if (c->created_) c->onDestroy();
        engine_->untrack(c->handle_);
    }
}

void Scene::destroyPending() {
    // A hook of a dying object may destroy more; keep going until nothing is left.
    while (!destroyed_.empty()) {
        std::vector<Object*> dying;
        dying.swap(destroyed_);
        for (Object* object : dying) {
            destroyTree(*object);
            object->unlink();
            delete object;
        }
    }
    everyActive_.compact();
    frame_.compact();
    physics_.compact();
    for (auto& [info, list] : byClass_) list.compact();
}

const ActiveList& Scene::active(const ClassInfo& info) const {
    // Made on first ask, so that a reader may keep the list before anything of the class starts.
    return byClass_[&info];
}

const ActiveList& Scene::buttons() const { return active(Button::classInfo()); }

void Scene::animate() {
    active(Animator::classInfo()).forEach([](Component& c) {
        static_cast<Animator&>(c).animate();
    });
}

void Scene::unload() {
    deactivate(root_);
    root_.activeInHierarchy_ = false;
    for (Object* child = root_.firstChild_; child; child = child->next_) destroyTree(*child);
}

void Scene::quit() {
    everyActive_.forEach([](Component& c) { c.onQuit(); });
}

}  // namespace laneshift
