#pragma once

#include <coroutine>
#include <exception>

#include "platform/Handle.hpp"

namespace laneshift {

// A timed routine: a coroutine owned by its component. It runs at once to its first co_await;
// from then on the engine resumes it (see Component::wait and Component::nextFrame).
class [[nodiscard]] Routine {
public:
    struct promise_type {
        Handle slot;   // set when the routine first suspends and the scheduler adopts it
        Handle owner;  // the component that runs it

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    // A routine that ended before its first wait is freed here; one that waits belongs to its
    // component from its first suspension on.
    ~Routine() {
        if (handle_ && handle_.done()) handle_.destroy();
    }

private:
    explicit Routine(CoroutineHandle handle) : handle_(handle) {}
    CoroutineHandle handle_;
};

}  // namespace laneshift
