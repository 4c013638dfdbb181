#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.hpp"

namespace laneshift {

// The keys the input state reports: the arrows, and the keys scenes bind to buttons.
enum class Key { Left, Right, Up, Down, Escape, P };

// The input state behaviours read: the primary pointer (mouse or touch) in pixels with y upward,
// keys released this frame, and named axes; and whether the window is without its focus (lost this
// frame or earlier and not back yet, so what a lost focus presses is pressed once it can be). The
// front end, a test or an input script feeds it; the engine applies what arrived at the input phase
// of each frame.
class Input {
public:
    // What the behaviours read during the frame.
    bool pointerPressed() const { return pressed_; }
    bool pointerReleased() const { return released_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }
    bool keyReleased(Key key) const;
    // An axis value from -1 to 1; 0 for an axis never set.
    float axis(std::string_view name) const;
    bool focusLost() const { return focusLost_; }

    // Feeding: events queue until the next input phase.
    void pointerDown(Vec2 position);
    void pointerUp(Vec2 position);
    void pointerMove(Vec2 position);
    void releaseKey(Key key);
    void setAxis(std::string name, float value);
    void loseFocus() { focusLostQueued_ = unfocused_ = true; }
    void gainFocus() { unfocused_ = false; }

    // The press of this frame landed on a button: behaviours see neither it nor its release.
    void claimPress() {
        pressed_ = false;
        claimed_ = true;
    }
    // The release that ended a claimed press happened this frame (for the button).
    bool claimedReleased() const { return claimedReleased_; }

    // The input phase: last frame's changes end and the queued events take effect. A release
    // queued in the same frame as its press is held to the next frame, so the press is seen first.
    void beginFrame();

private:
    enum class Kind { Down, Up, Move };
    struct Event {
        Kind kind;
        Vec2 position;
    };

    std::vector<Event> queued_;
    std::vector<Key> queuedKeys_;
    std::map<std::string, float, std::less<>> axes_;
    std::vector<Key> releasedKeys_;
    Vec2 position_{0, 0};
    bool pressed_ = false;
    bool released_ = false;
    bool held_ = false;
    bool claimed_ = false;
    bool claimedReleased_ = false;
    bool focusLost_ = false;
    bool focusLostQueued_ = false;  // a loss seen once, though the focus came back in the frame
    bool unfocused_ = false;
};

}  // namespace laneshift
