/*
 * Turns parsed descriptions into live objects in two passes, because a field may refer to an
 * object that is built later. The first pass makes objects and components depth first and reads
 * their fields, while one Reader queues the object references with their source places; the second
 * resolves the queue and then lets each component check itself. A whole scene loads materials and
 * assets before its objects, and render settings, pointer release and key bindings after them. A
 * copy repeats both passes for one blueprint, warning about bad references and failed checks where
 * a scene build throws.
 */
#include "platform/SceneBuilder.hpp"

#include <functional>
#include <optional>
#include <vector>

#include "platform/ClassInfo.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/SectionReader.hpp"

namespace laneshift {

namespace {

// Reads field values and collects references, resolving them once the objects exist.
class Reader final : public FieldReader {
public:
    // For a copy, `blueprint` is the node it is built from.
    Reader(Scene& scene, const ObjectDesc* blueprint) : scene_(scene), blueprint_(blueprint) {}

    // Notes the component and field being read so that place() can name them if a read fails. Each
    // key must name a field of the class, since the lookup's result is used directly.
    void readFields(Component& component, const ComponentDesc& desc) {
        const ClassInfo& info = component.info();
        component_ = &desc;
        for (const auto& [key, value] : desc.fields.items()) {
            field_ = &key;
            info.field(key)->read(component, value, *this);
        }
        built_.push_back({&component, &desc});
    }

    [[noreturn]] void fail(const std::string& expected) override {
        throw SceneError(place(), "expected " + expected);
    }

    void resolveObject(const std::string& path,
                       std::function<std::string(Object*)> assign) override {
        if (path.empty()) fail("an object path or null, not \"\" (the scene root)");
        // The place is taken now, as component_, field_ and inner_ will have moved on by the time
        // resolveAll reports a problem.
        pending_.push_back({path, std::move(assign), place()});
    }

    Material* material(const std::string& name) override { return scene_.materials().find(name); }

    // Each enter needs a matching leave, or later places would carry stale keys: entering index 2
    // below a field adds /2 to its JSON path.
    void enter(std::size_t index) override { enterKey(std::to_string(index)); }
    void enterKey(const std::string& key) override { inner_.push_back(key); }
    void leave() override { inner_.pop_back(); }

    // Resolves every reference; a failure throws, or for a copy warns. For a copy, references
    // into the blueprint's subtree resolve inside `copyRoot`.
    void resolveAll(Object* copyRoot) {
        copyRoot_ = copyRoot;
        for (auto& ref : pending_) {
            Object* target = find(ref.path);
            // assign returns an empty text once the field has taken the target, or else the reason
            // it was refused.
            std::string problem = target ? ref.assign(target) : "no object at \"" + ref.path + "\"";
            if (problem.empty()) continue;
            if (!copyRoot_)
                throw SceneError(ref.place, "a reference to " + ref.path + ": " + problem);
            scene_.engine().log().warn("scene", ref.place.describe() + ": " + problem);
            ref.assign(nullptr);
        }
        checkBuilt();
    }

private:
    // Lets each component check what spans its fields now that every reference is set.
    void checkBuilt() {
        for (auto& [component, desc] : built_) {
            auto problem = component->onBuilt();
            if (!problem) continue;
            const SourcePlace& place = desc->place;
            const SourcePlace at{
                place.file, place.jsonPath + (problem->field.empty() ? "" : "/" + problem->field)};
            if (!copyRoot_) throw SceneError(at, "expected " + problem->expected);
            scene_.engine().log().warn("scene", at.describe() + ": expected " + problem->expected);
        }
    }

    struct Pending {
        std::string path;
        std::function<std::string(Object*)> assign;
        SourcePlace place;
    };

    // For a copy whose blueprint path is Car, Car itself is the copy's root and Car/Wheel is
    // looked up as Wheel below it. Cargo/Box also starts with Car, but its character at index 3 is
    // not a slash, so it goes to the scene. A path inside the blueprint that the copy lacks gives
    // null; the scene is not searched for it.
    Object* find(const std::string& path) const {
        if (copyRoot_) {
            const std::string& base = blueprint_->path;
            if (path == base) return copyRoot_;
            if (path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
                path[base.size()] == '/')
                return copyRoot_->find(std::string_view(path).substr(base.size() + 1));
        }
        return scene_.find(path);
    }

    // Where the value being read was written: put together only when it is needed, since
    // every copy made during play reads its fields again.
    SourcePlace place() const {
        SourcePlace at = component_->fieldPlace(*field_);
        for (const std::string& key : inner_) at.jsonPath += "/" + key;
        return at;
    }

    Scene& scene_;
    // Null for a whole scene; find reads it only when copyRoot_ is set.
    const ObjectDesc* blueprint_;
    Object* copyRoot_ = nullptr;
    const ComponentDesc* component_ = nullptr;  // the component and field being read
    const std::string* field_ = nullptr;
    std::vector<std::string> inner_;  // the array indices and keys entered below the field
    std::vector<Pending> pending_;
    std::vector<std::pair<Component*, const ComponentDesc*>> built_;
};

Object& buildObject(Scene& scene, const ObjectDesc& desc, Object* parent, Reader& reader) {
    Object& object = scene.makeObject(desc.name, parent);
    object.setTag(desc.tag);
    object.setLayer(desc.layer);
    object.setLocalPosition(desc.position);
    object.setLocalRotation(desc.rotation);
    object.setLocalScale(desc.scale);
    // The object keeps this address for later copies, so the description must outlive it; build
    // gives the scene shared ownership.
    object.setBlueprint(&desc);
    object.setActiveFlag(desc.active);
    for (const ComponentDesc& c : desc.components) {
        Component& component = object.add(c.info->create());
        reader.readFields(component, c);
    }
    for (const ObjectDesc& child : desc.children) buildObject(scene, child, &object, reader);
    return object;
}

// Runs before any object is built: Reader::material looks names up while fields are read, not in
// the second pass.
void loadMaterials(Scene& scene, const SceneDesc& desc) {
    for (const SectionDesc& section : desc.sections) {
        if (section.key != "materials") continue;
        SectionReader reader(scene, section.place);
        scene.materials().load(section.value, reader);
    }
}

void loadAssets(Scene& scene, const SceneDesc& desc) {
    for (const SectionDesc& section : desc.sections) {
        if (section.key != "assets") continue;
        SectionReader reader(scene, section.place);
        scene.assets().load(section.value, reader);
    }
}

// Once the objects exist: the sun is one of them.
void loadRender(Scene& scene, const SceneDesc& desc) {
    const SectionDesc* first = nullptr;
    for (const SectionDesc& section : desc.sections) {
        if (section.key != "render") continue;
        // Two sections could overwrite each other's settings, so a second one is refused before it
        // is loaded.
        if (first)
            throw SceneError(
                section.place,
                "expected one \"render\" section, but there is one in " + first->place.describe());
        first = &section;
        SectionReader reader(scene, section.place);
        scene.render().load(section.value, reader);
    }
}

std::optional<MethodBinding> bindPointerRelease(Scene& scene, const SceneDesc& desc) {
    if (desc.pointerRelease.is_null()) return std::nullopt;
    const SourcePlace& place = desc.pointerReleasePlace;
    const Json& binding = desc.pointerRelease;
    if (!binding["object"].is_string() || !binding["method"].is_string())
        throw SceneError(place, "{\"object\": path, \"method\": name}");
    Object* object = scene.find(binding["object"].get<std::string>());
    if (!object) throw SceneError(place, "an existing object for the pointer release");
    const std::string method = binding["method"].get<std::string>();
    // The first component in list order that fits wins; a method of the same name that takes an
    // argument is passed over.
    for (const auto& c : object->components())
        if (const MethodInfo* m = c->info().method(method); m && m->arg == ArgKind::None)
            return MethodBinding{c->handle(), m, 0};
    throw SceneError(place, "a component of " + object->path() + " with the method \"" + method +
                                "\" taking no argument");
}

}  // namespace

std::unique_ptr<Scene> SceneBuilder::build(Engine& engine, std::shared_ptr<const SceneDesc> desc) {
    auto scene = std::make_unique<Scene>(engine, desc->name);
    loadMaterials(*scene, *desc);
    loadAssets(*scene, *desc);
    Reader reader(*scene, nullptr);
    for (const ObjectDesc& object : desc->objects) buildObject(*scene, object, nullptr, reader);
    reader.resolveAll(nullptr);
    loadRender(*scene, *desc);
    scene->pointerRelease = bindPointerRelease(*scene, *desc);
    if (!desc->keyBindings.is_null())
        scene->keyBindings = KeyBindings::read(desc->keyBindings, desc->keyBindingsPlace, *scene);
    // Comes last, since the move empties desc. The scene now shares the description that its
    // objects' blueprints point into.
    scene->setDescription(std::move(desc));
    return scene;
}

Object& SceneBuilder::buildCopy(Scene& scene, const Object& original, Vec3 position,
                                Quat rotation) {
    // The copy is made from the blueprint, so changes made to the original during play are not
    // carried over.
    const ObjectDesc* blueprint = original.blueprint();
    if (!blueprint) {
        scene.engine().log().warn(
            "scene", "copy of " + original.path() + ", which has no blueprint: an empty object");
        Object& empty = scene.makeObject(original.name());
        empty.setPosition(position);
        empty.setRotation(rotation);
        return empty;
    }
    Reader reader(scene, blueprint);
    Object* made = &buildObject(scene, *blueprint, nullptr, reader);
    reader.resolveAll(made);
    // Replaces the pose read from the blueprint. The copy sits directly under the root, so its
    // local pose serves as the world pose; the blueprint's scale stays.
    made->setLocalPosition(position);
    made->setLocalRotation(rotation);
    return *made;
}

}  // namespace laneshift
