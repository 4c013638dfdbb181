#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ClassInfo.hpp"
#include "platform/Handle.hpp"
#include "platform/Routine.hpp"

namespace laneshift {

class Engine;
class Input;
class Object;
class Preferences;
class Random;
class Time;

// A mistake found once a component's references are set: the field (a path below the component,
// "" for the component itself) and what was expected there.
struct FieldProblem {
    std::string field;
    std::string expected;
};

// A piece of behaviour on an object. The engine calls its hooks; everything it does to the world
// goes through its object and the engine's services.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The class's table of fields and methods (FIELDS declares it).
    virtual const ClassInfo& info() const = 0;

    // At creation, when the object is first active: file order, then component order.
    virtual void onCreate() {}
    // After every creation step of its scene (or at the next frame for a later component).
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    // A solid contact with `other` began.
    virtual void onContact(Object& other) { (void)other; }
    virtual void onTriggerEnter(Object& other) { (void)other; }
    virtual void onTriggerExit(Object& other) { (void)other; }
    // The object is destroyed, or its scene unloaded.
    virtual void onDestroy() {}
    // The application quits.
    virtual void onQuit() {}
    // The object joined or left the active hierarchy (the engine's own components use these).
    virtual void onEnable() {}
    virtual void onDisable() {}
    // At build, once every reference of the scene is set: checks and binds what spans fields or
    // objects (a button's method). The engine's own components use it.
    virtual std::optional<FieldProblem> onBuilt() { return std::nullopt; }

    Object& object() const { return *object_; }
    Engine& engine() const;
    Time& time() const;
    Input& input() const;
    Preferences& prefs() const;
    Random& random() const;
    // One line of the game's diagnostic log.
    void log(std::string line) const;

    // Where a routine starts: calling a coroutine method of this component runs it to its first
    // wait, and from then on it belongs to the component. Routine is [[nodiscard]], so a bare call
    // warns and every start reads alike; the call itself needs nothing more.
    void start(Routine routine) { (void)routine; }
    // Ends every routine of this component and frees their frames.
    void stopAllRoutines();
    // Runs the public method `method` after `seconds` of game time, at a frame end.
    void callLater(std::string_view method, double seconds);

    struct Wait {
        Component* owner;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::CoroutineHandle routine) const;
        void await_resume() const noexcept {}
    };
    struct NextFrame {
        Component* owner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::CoroutineHandle routine) const;
        void await_resume() const noexcept {}
    };
    // co_await wait(s): resumes at the first frame end with `s` more seconds of game time.
    Wait wait(double seconds) { return {this, seconds}; }
    // co_await nextFrame(): resumes at the next frame end.
    NextFrame nextFrame() { return {this}; }

    // A handle that goes stale when this component is destroyed.
    Handle handle() const { return handle_; }

private:
    friend class Scene;
    friend class Object;

    Object* object_ = nullptr;
    Handle handle_;
    std::uint64_t order_ = 0;  // scene order: the order components were attached in
    bool created_ = false;
    bool started_ = false;
    bool queued_ = false;  // waiting to start or to rejoin the frame walk
    std::vector<Handle> routines_;
};

// The public field `name` of `component`, read by type without knowing its class; null when the
// class lists no such field or the field holds another type.
template <class T>
const T* fieldOf(const Component& component, std::string_view name) {
    const FieldInfo* field = component.info().field(name);
    if (!field || *field->type != typeid(T)) return nullptr;
    return static_cast<const T*>(field->address(component));
}

}  // namespace laneshift
