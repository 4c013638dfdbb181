/*
 * Buffers pointer and key events between frames and turns them into flags that describe one frame.
 * The feeding calls append to queues, and beginFrame drops the last frame's flags, swaps the keys
 * in and replays the pointer events in arrival order. Axes bypass the queues: a set value is
 * readable at once and stays until set again.
 */
#include "platform/Input.hpp"

#include <algorithm>
#include <utility>

namespace laneshift {

bool Input::keyReleased(Key key) const {
    return std::find(releasedKeys_.begin(), releasedKeys_.end(), key) != releasedKeys_.end();
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::pointerDown(Vec2 position) { queued_.push_back({Kind::Down, position}); }
void Input::pointerUp(Vec2 position) { queued_.push_back({Kind::Up, position}); }
void Input::pointerMove(Vec2 position) { queued_.push_back({Kind::Move, position}); }
void Input::releaseKey(Key key) { queuedKeys_.push_back(key); }
void Input::setAxis(std::string name, float value) { axes_[std::move(name)] = value; }

void Input::beginFrame() {
    pressed_ = released_ = claimedReleased_ = false;
    // A loss that is regained before this call still reports one frame without focus.
    focusLost_ = std::exchange(focusLostQueued_, false) || unfocused_;
    releasedKeys_.swap(queuedKeys_);
    queuedKeys_.clear();
    std::vector<Event> events;
    // Emptied first, so events held back below can go into queued_ while this list is read.
    events.swap(queued_);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& event = events[i];
        // Down, Up, Move queued together: the Down applies now, and the Up and Move wait in order.
        if (event.kind == Kind::Up && (pressed_ || claimedReleased_ || released_)) {
            // The press of this frame must be seen on its own first.
            queued_.insert(queued_.end(), events.begin() + static_cast<long>(i), events.end());
            break;
        }
        position_ = event.position;
        if (event.kind == Kind::Down) {
            pressed_ = held_ = true;
        } else if (event.kind == Kind::Up && held_) {
            (claimed_ ? claimedReleased_ : released_) = true;
            held_ = claimed_ = false;
        }
    }
}

}  // namespace laneshift
