/*
 * Turns each input event into calls on the engine: `apply` visits the action the event holds and
 * the matching `on` overload carries it out. Pointer, key, axis and quit actions go straight to
 * the engine and return no reason. Actions that name an object or a component type look it up
 * first and return a sentence when the lookup fails. Lookups are made afresh for each event, so no
 * object pointer is kept from one event to the next.
 */
#include "app/EventApplier.hpp"

#include "platform/Button.hpp"
#include "platform/Engine.hpp"

namespace laneshift {

namespace {

std::string noObject(const std::string& object) { return "no object \"" + object + "\""; }

// Depth first: a child is tested before its own children, and those before its next sibling. The
// parent itself is not tested. A destroyed child is passed over, yet the search still goes through
// what hangs below it.
Object* findByName(const Object& parent, const std::string& name) {
    for (Object* child = parent.firstChild(); child; child = child->nextSibling()) {
        if (child->name() == name && !child->destroyed()) return child;
        if (Object* below = findByName(*child, name)) return below;
    }
    return nullptr;
}

// Walks up the parents, starting with the object itself, so an object counts as below itself.
bool isBelow(const Object* object, const Object& ancestor) {
    for (; object; object = object->parent())
        if (object == &ancestor) return true;
    return false;
}

}  // namespace

std::optional<std::string> EventApplier::apply(const InputEvent& event) {
    return std::visit([this](const auto& action) { return on(action); }, event.action);
}

Object* EventApplier::find(const std::string& object) const {
    Scene& scene = engine_.scene();
    Object* found = scene.find(object);
    // Only a bare name falls back to the search of the whole tree; a path with a '/' has to match
    // as the scene resolves it.
    if (!found && object.find('/') == std::string::npos) found = findByName(scene.root(), object);
    return found && !found->destroyed() ? found : nullptr;
}

EventApplier::Outcome EventApplier::on(const input::Pointer& pointer) {
    pointer.down ? engine_.input().pointerDown(pointer.position)
                 : engine_.input().pointerUp(pointer.position);
    return std::nullopt;
}

EventApplier::Outcome EventApplier::on(const input::KeyRelease& key) {
    engine_.input().releaseKey(key.key);
    return std::nullopt;
}

EventApplier::Outcome EventApplier::on(const input::Press& press) {
    Object* object = find(press.object);
    if (!object) return noObject(press.object);
    if (!pressButton(*object)) return press.object + " has no active, interactable button";
    return std::nullopt;
}

EventApplier::Outcome EventApplier::on(const input::Call& call) {
    for (Component* component : engine_.scene().findAll<Component>()) {
        // Types are compared by the address of their info, and the first component that matches
        // takes the call alone.
        if (&component->info() != call.type) continue;
        // The same binding a button holds.
        MethodBinding{component->handle(), call.method, call.argument}.invoke(engine_);
        return std::nullopt;
    }
    return "no active " + call.type->name + " in the scene";
}

EventApplier::Outcome EventApplier::on(const input::Axis& axis) {
    engine_.input().setAxis(axis.name, axis.value);
    return std::nullopt;
}

EventApplier::Outcome EventApplier::on(const input::Move& move) {
    Object* object = find(move.object);
    if (!object) return noObject(move.object);
    object->setPosition(move.position);
    return std::nullopt;
}

EventApplier::Outcome EventApplier::on(const input::Copy& copy) {
    Object* object = find(copy.object);
    if (!object) return noObject(copy.object);
    object->copy(copy.position, object->rotation());
    return std::nullopt;
}

EventApplier::Outcome EventApplier::on(const input::Set& set) {
    Object* object = find(set.object);
    if (!object) return noObject(set.object);
    // Three cases: no parent given leaves the object where it is, an empty one passes null to
    // `setParent`, and a name must resolve. These checks come before the first change, so a
    // skipped event leaves the object as it was.
    Object* parent = nullptr;
    if (set.parent && !set.parent->empty()) {
        parent = find(*set.parent);
        if (!parent) return noObject(*set.parent);
        // Putting A under its own child B would close a loop: the walk up from B reaches A, so the
        // event is refused.
        if (isBelow(parent, *object)) return set.object + " cannot go under itself";
    }
    if (set.parent) object->setParent(parent);
    if (set.name) object->setName(*set.name);
    if (set.tag) object->setTag(*set.tag);
    if (set.layer) object->setLayer(*set.layer);
    return std::nullopt;
}

EventApplier::Outcome EventApplier::on(const input::Quit&) {
    engine_.quit();
    return std::nullopt;
}

}  // namespace laneshift
