#include "platform/Scene.hpp"

#include <algorithm>
#include <unordered_set>

#include "platform/Animator.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/SceneBuilder.hpp"
#include "platform/Statics.hpp"

namespace laneshift {

namespace {

// Retired copies are looked for once this many have retired: an hour of play then holds what a
// minute does, and the search costs nothing per frame.
constexpr std::size_t kFreeEvery = 64;

const Object& topLevel(const Object& object) {
    const Object* top = &object;
    while (top->parent()) top = top->parent();
    return *top;
}

// The top-level objects that fields of components outside them, or class-wide values, refer to.
class Reach final : public FieldWriter {
public:
    Json object(const Object* target) override {
        if (target && &topLevel(*target) != from_) reached_.insert(&topLevel(*target));
        return nullptr;
    }
    void walk(const Object& object, const Object* top) {
        for (const auto& component : object.components()) {
            from_ = top;
            for (const FieldInfo& field : component->info().fields)
                if (field.isReference) field.write(*component, *this);
        }
        for (Object* child = object.firstChild(); child; child = child->nextSibling())
            walk(*child, top ? top : child);
    }
    void walkStatics() {
        from_ = nullptr;
        for (const StaticInfo& value : allStatics()) value.write(*this);
    }
    bool reached(const Object& top) const { return reached_.count(&top) > 0; }

private:
    const Object* from_ = nullptr;
    std::unordered_set<const Object*> reached_;
};

}  // namespace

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
    made.copy_ = true;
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
    if (object.copy_ && object.parent_ == &root_) ++retiredSinceFree_;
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
    if (retiredSinceFree_ >= kFreeEvery) freeRetiredCopies();
    everyActive_.compact();
    frame_.compact();
    physics_.compact();
    for (auto& [info, list] : byClass_) list.compact();
}

void Scene::freeRetiredCopies() {
    // A copy that retired (parentless and inactive) is freed once nothing can reach it: no field
    // or class-wide value refers to it, no delayed call or routine of it is pending, and a lookup
    // by its name finds an earlier retired copy of that name, which stays.
    retiredSinceFree_ = 0;
    Reach reach;
    reach.walk(root_, nullptr);
    reach.walkStatics();
    std::vector<const Component*> waiting;
    for (Handle owner : engine_->scheduler().waitingOwners())
        if (const Component* component = engine_->component(owner)) waiting.push_back(component);
    std::sort(waiting.begin(), waiting.end());
    const auto outOfReach = [&](const Object& object) {
        return object.copy_ && !object.activeSelf_ && !object.destroyed_ &&
               !reach.reached(object) && !waitsOrStarts(object, waiting);
    };
    // Of each name, the first top-level retired copy out of reach stays and the later ones go,
    // whatever comes before it (an original of the same name, copies still in play).
    std::unordered_set<std::string_view> oneStays;
    std::vector<Object*> freed;
    for (Object* top = root_.firstChild_; top; top = top->next_)
        if (outOfReach(*top) && !oneStays.insert(top->name_).second) freed.push_back(top);
    for (Object* object : freed) {
        destroyTree(*object);
        object->unlink();
        delete object;
    }
}

bool Scene::waitsOrStarts(const Object& object,
                          const std::vector<const Component*>& waiting) const {
    for (const auto& component : object.components_)
        if (component->queued_ ||
            std::binary_search(waiting.begin(), waiting.end(), component.get()))
            return true;
    for (const Object* child = object.firstChild_; child; child = child->next_)
        if (waitsOrStarts(*child, waiting)) return true;
    return false;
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
