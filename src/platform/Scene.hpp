#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ActiveList.hpp"
#include "platform/Asset.hpp"
#include "platform/KeyBindings.hpp"
#include "platform/MaterialLibrary.hpp"
#include "platform/MethodBinding.hpp"
#include "platform/Object.hpp"
#include "platform/RenderSettings.hpp"

namespace laneshift {

class Engine;
struct SceneDesc;

// One loaded scene: its object tree and the sets of components the frame walks. Only active,
// started components are in the walks, so inactive and destroyed objects cost nothing per frame.
class Scene {
public:
    explicit Scene(Engine& engine, std::string name = "scene");
    ~Scene();

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    // The invisible root: top-level objects are its children.
    Object& root() { return root_; }
    const Object& root() const { return root_; }

    // A new object under `parent` (nullptr: the root). It is created (onCreate) by `awaken` or, for
    // copies and run-time objects, by `create`.
    Object& makeObject(std::string name, Object* parent = nullptr);
    // Runs the creation steps of an object just made during play, then queues it to start.
    void create(Object& object);
    // The creation steps of a freshly built scene, in file order.
    void awaken();
    // A fresh object built from `original`'s blueprint at a world pose, at the root, created.
    Object& copy(const Object& original, Vec3 position, Quat rotation);

    // The object at `path` from the root, or nullptr.
    Object* find(std::string_view path) const { return root_.find(path); }
    // The active behaviours of kind T, in scene order.
    template <class T>
    std::vector<T*> findAll() const {
        std::vector<T*> out;
        everyActive_.forEach([&](Component& c) {
            if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
        });
        return out;
    }
    // The active, started components of exactly the class `info`, in scene order: what a
    // per-frame reader walks instead of filtering every active component. It lives as long as
    // the scene.
    const ActiveList& active(const ClassInfo& info) const;

    // The scene's own data: the description it was built from (kept for blueprints).
    void setDescription(std::shared_ptr<const SceneDesc> description);
    const SceneDesc* description() const { return description_.get(); }

    // The method a pointer release calls (the run's `move`).
    std::optional<MethodBinding> pointerRelease;
    // The buttons keys and the window's focus press.
    KeyBindings keyBindings;
    // The materials its files declare and those made while it runs.
    MaterialLibrary& materials() { return materials_; }
    // The sun, fog and sky.
    RenderSettings& render() { return render_; }
    // The data assets its files list.
    AssetLibrary& assets() { return assets_; }
    // The active, started buttons, in scene order (the last one is on top).
    const ActiveList& buttons() const;

    // --- the engine's frame ---
    // Starts what was created or activated since the last frame, and adds it to the walks.
    void startPending();
    void forEachFrame() {
        frame_.forEach([](Component& c) { c.onFrame(); });
    }
    void forEachPhysicsStep() {
        physics_.forEach([](Component& c) { c.onPhysicsStep(); });
    }
    // The animation phase: every active animator blends its poses.
    void animate();
    // Destroys what was destroyed during the frame, and frees retired copies out of reach.
    void destroyPending();
    // Every component gets onDestroy (the scene is unloaded).
    void unload();
    // Every component gets onQuit.
    void quit();

    std::size_t activeComponentCount() const { return everyActive_.size(); }

private:
    friend class Object;

    void attach(Object& object, Component& component);
    void activate(Object& object);
    void deactivate(Object& object);
    void markDestroyed(Object& object);
    void leaveWalks(Component& component);
    void markSubtree(Object& object);
    void destroyTree(Object& object);
    void untrackTree(Object& object);
    void freeRetiredCopies();
    bool waitsOrStarts(const Object& object, const std::vector<const Component*>& waiting) const;

    Engine* engine_;
    std::string name_;
    Object root_;
    std::shared_ptr<const SceneDesc> description_;
    std::uint64_t nextOrder_ = 0;
    std::vector<Component*> pending_;
    std::vector<Component*> starting_;
    std::vector<Object*> destroyed_;
    std::size_t retiredSinceFree_ = 0;  // top-level copies deactivated since the last freeing
    ActiveList everyActive_;
    ActiveList frame_;
    ActiveList physics_;
    // Node-based: a list handed out stays where it is as classes are added.
    mutable std::unordered_map<const ClassInfo*, ActiveList> byClass_;
    MaterialLibrary materials_;
    RenderSettings render_;
    AssetLibrary assets_;
};

}  // namespace laneshift
