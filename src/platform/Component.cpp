/*
 * Reaches the engine's services through the object's scene, and hands delayed calls and waiting
 * routines to the scheduler. A routine is adopted under its component's handle when it first
 * waits, and its slot goes into routines_, the list that stopAllRoutines works from. The accessors
 * need object_, which is still null while a component is being constructed.
 */
#include "platform/Component.hpp"

#include "platform/Check.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"

namespace laneshift {

// Through the inline accessors: behaviours ask for these every frame.
Engine& Component::engine() const { return object_->scene().engine(); }
Time& Component::time() const { return object_->scene().engine().time(); }
Input& Component::input() const { return engine().input(); }
Preferences& Component::prefs() const { return engine().prefs(); }
Random& Component::random() const { return engine().random(); }
void Component::log(std::string line) const { engine().log().line(std::move(line)); }

void Component::stopAllRoutines() {
    for (Handle routine : routines_) engine().scheduler().stop(routine);
    routines_.clear();
}

void Component::callLater(std::string_view method, double seconds) {
    const MethodInfo* found = info().method(method);
    if (!found || found->arg != ArgKind::None) {
        engine().log().warn("call", info().name + " has no method \"" + std::string(method) +
                                        "\" without arguments to call later");
        LS_CHECK(false, "callLater names an unknown method");
        return;
    }
    // The scheduler takes a point in game time, not a delay: 2 seconds asked for at 10 is due at
    // 12.
    engine().scheduler().callAt(handle_, *found, time().gameTime() + seconds);
}

namespace {
// Adopts the routine on its first suspension, dropping slots of routines that have ended.
Handle adoptRoutine(Component& owner, std::vector<Handle>& routines,
                    Routine::CoroutineHandle routine) {
    Scheduler& scheduler = owner.engine().scheduler();
    // Asked before adopting: a routine that has waited before already has its slot in the list and
    // must not be added again.
    const bool known = scheduler.running(routine.promise().slot);
    Handle slot = scheduler.adopt(routine, owner.handle());
    if (!known) {
        // Pruning whenever a new routine joins keeps ended ones from piling up in a component that
        // starts many.
        std::erase_if(routines, [&](Handle h) { return !scheduler.running(h); });
        routines.push_back(slot);
    }
    return slot;
}
}  // namespace

void Component::Wait::await_suspend(Routine::CoroutineHandle routine) const {
    Handle slot = adoptRoutine(*owner, owner->routines_, routine);
    owner->engine().scheduler().resumeAt(slot, owner->time().gameTime() + seconds);
}

void Component::NextFrame::await_suspend(Routine::CoroutineHandle routine) const {
    Handle slot = adoptRoutine(*owner, owner->routines_, routine);
    owner->engine().scheduler().resumeNextFrame(slot);
}

}  // namespace laneshift
