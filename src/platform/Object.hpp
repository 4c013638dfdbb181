#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Types.hpp"

namespace laneshift {

class Engine;
class Scene;
struct ObjectDesc;

// A local pose: position, rotation and scale relative to the parent.
struct Transform {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
};

// An object of a scene: identity, place in the hierarchy, activation, pose and components.
// Objects belong to their scene; the parent owns its children.
class Object {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string name) {
        name_ = std::move(name);
        ++labelChanges_;
    }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) {
        tag_ = std::move(tag);
        ++labelChanges_;
    }
    const std::string& layer() const { return layer_; }
    void setLayer(std::string layer) {
        layer_ = std::move(layer);
        ++labelChanges_;
    }
    // Counts the calls that set the name, tag or layer: what is worked out from them every frame
    // need not compare the strings again while this stays the same.
    std::uint32_t labelChanges() const { return labelChanges_; }

    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    // The parent, or nullptr for an object at the scene root.
    Object* parent() const;
    Object* firstChild() const { return firstChild_; }
    Object* nextSibling() const { return next_; }
    std::size_t childCount() const { return childCount_; }
    // The i-th child in order, or nullptr.
    Object* child(std::size_t index) const;
    std::vector<Object*> children() const;
    // Moves this object under `parent` (nullptr: the scene root), keeping its world pose.
    void setParent(Object* parent);
    // The object at `path` ("A/B/C") below this one, or nullptr.
    Object* find(std::string_view path) const;
    // The path from the scene root ("UI/Overlay").
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Sets the flag alone, for builders, before the object is created.
    void setActiveFlag(bool active) { activeSelf_ = active; }
    // Activation takes effect at once for calls; a newly active object joins the frame walk at
    // the next frame, with onCreate at once when it never ran.
    void setActive(bool active);

    const Transform& local() const { return local_; }
    Vec3 localPosition() const { return local_.position; }
    void setLocalPosition(Vec3 position) { local_.position = position; }
    Quat localRotation() const { return local_.rotation; }
    void setLocalRotation(Quat rotation) { local_.rotation = rotation; }
    Vec3 localScale() const { return local_.scale; }
    void setLocalScale(Vec3 scale) { local_.scale = scale; }

    glm::mat4 localToWorld() const;
    // Inline for top-level objects, the most read and written poses of a frame.
    Vec3 position() const { return topLevel() ? local_.position : nestedPosition(); }
    void setPosition(Vec3 position) {
        if (topLevel())
            local_.position = position;
        else
            setNestedPosition(position);
    }
    Quat rotation() const { return topLevel() ? local_.rotation : nestedRotation(); }
    void setRotation(Quat rotation) {
        if (topLevel())
            local_.rotation = rotation;
        else
            setNestedRotation(rotation);
    }
    // Moves along the object's own axes: rotation applies, scale does not.
    void translate(Vec3 delta);
    // Moves the world position toward `target` by at most `maxDistance`, stopping exactly on it.
    void moveTowards(Vec3 target, float maxDistance);

    // A fresh object built from this one's blueprint at a world pose, at the scene root.
    Object& copy(Vec3 position, Quat rotation);
    // Destroys the object and its children at the end of the frame; it gets no calls meanwhile.
    void destroy();
    bool destroyed() const { return destroyed_; }
    // Made by copy(): once retired (parentless and inactive) and out of reach, it may be freed.
    bool isCopy() const { return copy_; }
    // The scene-file node this object was built from (a copy's: its original's), or nullptr.
    const ObjectDesc* blueprint() const { return blueprint_; }
    void setBlueprint(const ObjectDesc* blueprint) { blueprint_ = blueprint; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The first component of type T, or nullptr.
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = as<T>(c.get())) return t;
        return nullptr;
    }
    // The component as a T, or nullptr. A final class needs only its table compared: the
    // engine's own components are read every frame, and a cast is what cost most there.
    template <class T>
    static T* as(Component* component) {
        if constexpr (std::is_final_v<T>)
            return &component->info() == &T::classInfo() ? static_cast<T*>(component) : nullptr;
        else
            return dynamic_cast<T*>(component);
    }
    // The first component of type T on this object or below it, in order, or nullptr.
    template <class T>
    T* getInChildren() const {
        if (T* t = get<T>()) return t;
        for (Object* c = firstChild_; c; c = c->next_)
            if (T* t = c->getInChildren<T>()) return t;
        return nullptr;
    }
    // Attaches a component; its hooks start as for any component of an object built now.
    Component& add(std::unique_ptr<Component> component);
    template <class T>
    T& add() {
        return static_cast<T&>(add(std::make_unique<T>()));
    }

private:
    friend class Scene;

    // At the scene root (or the root itself): the local pose is the world pose.
    bool topLevel() const { return !parent_ || !parent_->parent_; }
    // A child of a top-level object whose pose only moves (for a child only).
    bool underMovingTopLevel() const;
    Vec3 nestedPosition() const;
    void setNestedPosition(Vec3 position);
    Quat nestedRotation() const;
    void setNestedRotation(Quat rotation);
    // The world matrix and its inverse, with the local poses from this object up to its
    // top-level object that they were worked out from: the children of a moving piece of scenery
    // all read the same matrices in a frame.
    struct WorldMatrix {
        std::vector<Transform> chain;
        glm::mat4 toWorld{1};
        mutable std::optional<glm::mat4> fromWorld;  // worked out when first asked
        const glm::mat4& inverse() const;
    };
    const WorldMatrix& worldMatrix() const;
    // A step along the object's own axes turned into the world (nested objects only), with the
    // local rotations under a top-level parent that it was worked out from.
    struct Turn {
        Quat parent, own;
        Vec3 step, turned;
    };
    Vec3 turnedStep(Vec3 step);
    void link(Object* parent);
    void unlink();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string layer_ = "Default";
    std::uint32_t labelChanges_ = 0;
    Transform local_;
    Object* parent_ = nullptr;  // the scene root for top-level objects
    Object* firstChild_ = nullptr;
    Object* lastChild_ = nullptr;
    Object* prev_ = nullptr;
    Object* next_ = nullptr;
    std::size_t childCount_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool copy_ = false;
    const ObjectDesc* blueprint_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::unique_ptr<WorldMatrix> worldMatrix_;  // made when a child first needs it
    std::unique_ptr<Turn> turn_;                        // made when it first moves so
};

}  // namespace laneshift
