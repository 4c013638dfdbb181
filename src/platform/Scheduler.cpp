/*
 * Keeps timed resumptions and calls in one heap, ordered by due time and then by request number,
 * which run drains at a frame end. An entry without a method resumes a routine, and one with a
 * method calls a component. Requests made during a pass go to deferred_ or nextFrame_, so the pass
 * does not grow while it runs. Targets are handles looked up when due, so an entry whose target is
 * gone does nothing.
 */
#include "platform/Scheduler.hpp"

#include "platform/ClassInfo.hpp"
#include "platform/Time.hpp"

namespace laneshift {

Handle Scheduler::adopt(Routine::CoroutineHandle routine, Handle owner) {
    auto& promise = routine.promise();
    // Only the first suspension finds no live slot; later ones keep the slot and the first owner.
    if (!routines_.get(promise.slot)) {
        promise.owner = owner;
        promise.slot = routines_.add(&promise);
    }
    return promise.slot;
}

void Scheduler::resumeAt(Handle routine, double due) { push({due, sequence_++, routine, nullptr}); }

void Scheduler::resumeNextFrame(Handle routine) {
    // The pass takes this list at its start, so a request made during it waits a frame.
    nextFrame_.push_back({0, sequence_++, routine, nullptr});
}

void Scheduler::callAt(Handle target, const MethodInfo& method, double due) {
    push({due, sequence_++, target, &method});
}

void Scheduler::push(Entry entry) {
    if (inPass_) {
        deferred_.push_back(entry);
    } else {
        queue_.push(entry);
    }
}

void Scheduler::stop(Handle routine) {
    auto* promise = routines_.get(routine);
    if (!promise) return;
    // The slot goes first, so destructors run by destroy() find the routine no longer running, and
    // a second stop returns early.
    routines_.remove(routine);
    Routine::CoroutineHandle::from_promise(*promise).destroy();
}

void Scheduler::resume(Handle routine) {
    auto* promise = routines_.get(routine);
    if (!promise) return;  // stopped since it was scheduled
    auto coroutine = Routine::CoroutineHandle::from_promise(*promise);
    coroutine.resume();
    if (coroutine.done()) stop(routine);
}

void Scheduler::run(double now, const std::function<Component*(Handle)>& resolve) {
    // Routines waiting for the next frame are due now, in the order they asked.
    for (Entry& entry : nextFrame_) {
        entry.due = now;
        queue_.push(entry);
    }
    nextFrame_.clear();
    inPass_ = true;
    // The tolerance lets an entry run whose due time lies a rounding error past now.
    while (!queue_.empty() && queue_.top().due <= now + kTimeTolerance) {
        const Entry entry = queue_.top();
        queue_.pop();
        if (!entry.method) {
            resume(entry.target);
        } else if (Component* component = resolve(entry.target)) {
            entry.method->call(*component, 0);
        }
    }
    inPass_ = false;
    for (const Entry& entry : deferred_) queue_.push(entry);
    deferred_.clear();
}

std::vector<Handle> Scheduler::waitingOwners() const {
    std::vector<Handle> owners;
    // Routine entries are skipped, as their owners come from routines_ below. An owner may appear
    // several times.
    for (const auto* entries : {&queue_.entries(), &nextFrame_, &deferred_})
        for (const Entry& entry : *entries)
            if (entry.method) owners.push_back(entry.target);
    routines_.forEach(
        [&](const Routine::promise_type& routine) { owners.push_back(routine.owner); });
    return owners;
}

void Scheduler::clear() {
    // Adopted routines stay in routines_; only their scheduled resumptions are dropped.
    queue_ = {};
    nextFrame_.clear();
    deferred_.clear();
}

}  // namespace laneshift
