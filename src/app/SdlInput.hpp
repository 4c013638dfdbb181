#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <map>
#include <set>

#include "app/UiPainter.hpp"

namespace laneshift {

class Engine;

// Turns SDL's events into the input state the behaviours read: the left mouse button and the
// first finger both drive the primary pointer, in 1080 x 1920 reference pixels with y upward
// over the UI's 9:16 area of the window;
// Up/W, Down/S, A and D swipe up, down, left and right through the pointer; the arrows, Escape
// and P released; the window's focus lost; the axes "Horizontal" and "Vertical" from the arrows,
// A/D/W/S and any game controller's left stick (plugged in or out at any time).
class SdlInput {
public:
    // What the window itself is asked to do by an event.
    enum class Action { None, Quit, ToggleOverlay, FocusLost, FocusGained };

    explicit SdlInput(Engine& engine) : engine_(&engine) {}
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput();

    // The window's size in SDL's window coordinates (mouse positions), not the drawable's.
    void setWindowSize(glm::ivec2 size) { windowSize_ = size; }
    Action handle(const SDL_Event& event);
    // Where the pointer is and which button it holds, for the buttons' tint.
    const UiPointer& pointer() const { return pointer_; }

private:
    void onMouseButton(const SDL_MouseButtonEvent& button);
    void onMouseMotion(const SDL_MouseMotionEvent& motion);
    void onFinger(const SDL_TouchFingerEvent& finger);
    Action onKey(const SDL_KeyboardEvent& key);
    void swipeFromKey(Vec2 swipe);
    Action onWindow(const SDL_WindowEvent& window);
    void onControllerAxis(const SDL_ControllerAxisEvent& axis);
    void onDevice(const SDL_ControllerDeviceEvent& device);
    void press(Vec2 at);
    void moveTo(Vec2 at);
    void release(Vec2 at);
    void updateAxes();
    // Window coordinates, in the UI's 9:16 area.
    Vec2 fromWindow(float x, float y) const;

    Engine* engine_;
    glm::ivec2 windowSize_{540, 960};
    UiPointer pointer_;
    bool mouseHeld_ = false;
    bool fingerHeld_ = false;
    SDL_FingerID finger_ = 0;
    std::set<SDL_Scancode> heldKeys_;
    std::map<SDL_JoystickID, Vec2> sticks_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace laneshift
