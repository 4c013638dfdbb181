#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "platform/Handle.hpp"
#include "platform/Routine.hpp"

namespace laneshift {

class Component;
struct MethodInfo;

// Routines and delayed calls in game time. Everything due at a frame end runs in due-time order,
// ties in the order requested; what is requested while the pass runs waits for the next pass.
class Scheduler {
public:
    // Adopts a routine of `owner` on its first suspension; returns its slot.
    Handle adopt(Routine::CoroutineHandle routine, Handle owner);
    // Whether the routine in `slot` still runs.
    bool running(Handle slot) const { return routines_.get(slot) != nullptr; }
    // Resumes `routine` at the first frame end at which game time reached `due`.
    void resumeAt(Handle routine, double due);
    // Resumes `routine` at the next frame end, whatever the time scale.
    void resumeNextFrame(Handle routine);
    // Runs `method` of the component `target` at the first frame end at which game time reached
    // `due`.
    void callAt(Handle target, const MethodInfo& method, double due);
    // Ends a routine and frees its coroutine frame.
    void stop(Handle routine);

    // Runs everything due at game time `now`; `resolve` turns a component handle into a pointer.
    void run(double now, const std::function<Component*(Handle)>& resolve);
    // Drops every pending resumption and call (the scene is gone; its components have stopped
    // their routines).
    void clear();

    std::size_t pending() const { return queue_.size() + nextFrame_.size(); }
    // The components that a pending delayed call or a running routine belongs to.
    std::vector<Handle> waitingOwners() const;

private:
    struct Entry {
        double due;
        std::uint64_t sequence;
        Handle target;             // a routine slot, or a component for a call
        const MethodInfo* method;  // nullptr for a routine
        bool operator>(const Entry& other) const {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };
    void push(Entry entry);
    void resume(Handle routine);

    // A heap whose entries can be read in any order.
    struct Queue : std::priority_queue<Entry, std::vector<Entry>, std::greater<>> {
        const std::vector<Entry>& entries() const { return c; }
    };

    Queue queue_;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> deferred_;  // timed requests made during a pass
    bool inPass_ = false;
    std::uint64_t sequence_ = 0;
    SlotPool<Routine::promise_type> routines_;
};

}  // namespace laneshift
