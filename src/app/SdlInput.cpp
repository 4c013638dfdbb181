/*
 * Routes each SDL event to a handler that updates the engine's input, and returns what the window
 * has to do about it. Mouse, first finger and swipe keys all end in the same press and release
 * steps, which keep pointer_ and the engine's pointer in line. The two held flags let one gesture
 * run at a time. Keys and sticks are remembered between events, and the axes are worked out again
 * from both after each change.
 */
#include "app/SdlInput.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/UiArea.hpp"
#include "platform/Button.hpp"
#include "platform/Engine.hpp"

namespace laneshift {

namespace {

// A share of full deflection: raw values up to 6553 read as 0. Values beyond are not rescaled, so
// the axis jumps from 0 to about 0.2.
constexpr float kStickDeadZone = 0.2f;

// Where a key's swipe starts: the middle of the play area, clear of the HUD's buttons.
constexpr Vec2 kKeySwipeStart{540, 760};
// A swipe as long as a player's, past every swipe threshold of the run and the tutorial.
constexpr float kKeySwipeLength = 200;

// The straight swipe a key gives, in reference pixels with y up; none for other keys.
std::optional<Vec2> keySwipe(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return Vec2{0, kKeySwipeLength};
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return Vec2{0, -kKeySwipeLength};
        case SDL_SCANCODE_A:
            return Vec2{-kKeySwipeLength, 0};
        case SDL_SCANCODE_D:
            return Vec2{kKeySwipeLength, 0};
        default:
            return std::nullopt;
    }
}

// Up and Down are in this table and in keySwipe: they swipe when pressed and report a key when
// released. Left and Right have no swipe, and W, A, S and D report no key.
std::optional<Key> releasedKey(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_P:
            return Key::P;
        default:
            return std::nullopt;
    }
}

// The last accepting button in forEach's order wins, so that order decides between overlapping
// buttons.
Button* topmostButtonAt(const Scene& scene, Vec2 point) {
    Button* top = nullptr;
    scene.buttons().forEach([&](Component& c) {
        auto& button = static_cast<Button&>(c);
        if (button.accepts(point)) top = &button;
    });
    return top;
}

// The clamp is for the raw minimum, -32768, which would otherwise come out just below -1.
float stickValue(Sint16 raw) {
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    return std::abs(value) < kStickDeadZone ? 0.0f : value;
}

}  // namespace

SdlInput::~SdlInput() {
    for (const auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

SdlInput::Action SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            onMouseButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            onMouseMotion(event.motion);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            onFinger(event.tfinger);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return onKey(event.key);
        case SDL_CONTROLLERAXISMOTION:
            onControllerAxis(event.caxis);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            onDevice(event.cdevice);
            break;
        case SDL_WINDOWEVENT:
            return onWindow(event.window);
        default:
            break;
    }
    return Action::None;
}

// Depends on windowSize_, which no event here updates: the caller has to pass on every resize
// through setWindowSize, or pointer positions drift from what is drawn.
Vec2 SdlInput::fromWindow(float x, float y) const {
    return UiArea::toReference({x, y}, windowSize_);
}

void SdlInput::onMouseButton(const SDL_MouseButtonEvent& button) {
    // Touches come as fingers too; their mouse copies would press twice.
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
    const Vec2 at = fromWindow(static_cast<float>(button.x), static_cast<float>(button.y));
    // A press during another gesture is dropped, and since mouseHeld_ then stays false, so is its
    // release. The engine thus gets one pointerUp for each pointerDown.
    if (button.type == SDL_MOUSEBUTTONDOWN && !mouseHeld_ && !fingerHeld_) {
        mouseHeld_ = true;
        press(at);
    } else if (button.type == SDL_MOUSEBUTTONUP && mouseHeld_) {
        mouseHeld_ = false;
        release(at);
    }
}

void SdlInput::onMouseMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 at = fromWindow(static_cast<float>(motion.x), static_cast<float>(motion.y));
    pointer_.over = true;
    pointer_.position = at;
    // Hovering changes only pointer_; the engine hears of moves while the button is down.
    if (mouseHeld_) moveTo(at);
}

void SdlInput::onFinger(const SDL_TouchFingerEvent& finger) {
    // SDL gives finger positions as fractions of the window: 0.5 across a window 540 wide is 270.
    const Vec2 at = fromWindow(finger.x * static_cast<float>(windowSize_.x),
                               finger.y * static_cast<float>(windowSize_.y));
    if (finger.type == SDL_FINGERDOWN) {
        if (fingerHeld_ || mouseHeld_) return;  // the first finger is the pointer
        fingerHeld_ = true;
        finger_ = finger.fingerId;
        press(at);
        return;
    }
    // Other fingers are ignored until the first one lifts, and one already down by then does not
    // take over: it takes a new finger-down event to start a gesture.
    if (!fingerHeld_ || finger.fingerId != finger_) return;
    if (finger.type == SDL_FINGERMOTION) {
        // Only finger-up is left here, as handle() passes on just the three finger types.
        moveTo(at);
    } else {
        fingerHeld_ = false;
        release(at);
        pointer_.over = false;  // no finger hovers
    }
}

// The pressed button is looked up once and kept as a handle, empty when none accepts the point.
// Moving off the button does not change it; release clears it.
void SdlInput::press(Vec2 at) {
    pointer_.position = at;
    pointer_.over = true;
    const Button* button = topmostButtonAt(engine_->scene(), at);
    pointer_.pressed = button ? button->handle() : Handle{};
    engine_->input().pointerDown(at);
}

void SdlInput::moveTo(Vec2 at) {
    pointer_.position = at;
    engine_->input().pointerMove(at);
}

void SdlInput::release(Vec2 at) {
    pointer_.position = at;
    pointer_.pressed = {};
    engine_->input().pointerUp(at);
}

SdlInput::Action SdlInput::onKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (key.type == SDL_KEYDOWN) {
        // Key repeats are dropped, so a key held down swipes once.
        if (key.repeat) return Action::None;
        heldKeys_.insert(code);
        updateAxes();
        if (const auto swipe = keySwipe(code)) swipeFromKey(*swipe);
        return code == SDL_SCANCODE_F3 ? Action::ToggleOverlay : Action::None;
    }
    heldKeys_.erase(code);
    // The key has to leave heldKeys_ first, or the axis would still count it as held.
    updateAxes();
    if (const auto released = releasedKey(code)) engine_->input().releaseKey(*released);
    return Action::None;
}

// A press and its release, as a finger would give them; the input state holds the release to
// the next frame. A pointer already held keeps its gesture.
void SdlInput::swipeFromKey(Vec2 swipe) {
    if (mouseHeld_ || fingerHeld_) return;
    // The press and release below overwrite pointer_: D, for instance, takes it from (540, 760) to
    // (740, 760). Putting the copy back keeps the hover, and so the buttons' tint, where the real
    // pointer is.
    const UiPointer hover = pointer_;
    press(kKeySwipeStart);
    release(kKeySwipeStart + swipe);
    pointer_ = hover;
}

// Focus changes go two ways: to the engine's input here, and to the caller as an action.
SdlInput::Action SdlInput::onWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_LEAVE:
            // Only the hover ends; a gesture under way stays held until its own release.
            pointer_.over = false;
            return Action::None;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine_->input().loseFocus();
            return Action::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine_->input().gainFocus();
            return Action::FocusGained;
        default:
            return Action::None;
    }
}

void SdlInput::onControllerAxis(const SDL_ControllerAxisEvent& axis) {
    // An event carries one axis, so the stick's other axis keeps its last value.
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) sticks_[axis.which].x = stickValue(axis.value);
    // The stick's y runs down; the axis runs up.
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) sticks_[axis.which].y = -stickValue(axis.value);
    updateAxes();
}

void SdlInput::onDevice(const SDL_ControllerDeviceEvent& device) {
    if (device.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is the device index here, the instance id on removal.
        if (SDL_GameController* controller = SDL_GameControllerOpen(device.which))
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] =
                controller;
        return;
    }
    // A controller that failed to open has no entry here, so there is nothing to close for it.
    if (auto it = controllers_.find(device.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
    // Without this, a controller unplugged with its stick pushed would hold the axis at its last
    // value.
    sticks_.erase(device.which);
    updateAxes();
}

// Opposite keys cancel out: Left with D gives 1 - 1 = 0, which counts as no key, so the stick
// decides.
void SdlInput::updateAxes() {
    const auto held = [this](SDL_Scancode a, SDL_Scancode b) {
        return heldKeys_.count(a) || heldKeys_.count(b) ? 1.0f : 0.0f;
    };
    Vec2 keys{held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A),
              held(SDL_SCANCODE_UP, SDL_SCANCODE_W) - held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S)};
    // Keys win over sticks; of several sticks, the one pushed furthest.
    Vec2 stick{0, 0};
    for (const auto& [id, value] : sticks_) {
        // Size is compared without the sign: of -0.7 and 0.4, -0.7 is taken. x and y are chosen
        // apart and may come from different controllers.
        if (std::abs(value.x) > std::abs(stick.x)) stick.x = value.x;
        if (std::abs(value.y) > std::abs(stick.y)) stick.y = value.y;
    }
    Input& input = engine_->input();
    input.setAxis("Horizontal", keys.x != 0 ? keys.x : stick.x);
    input.setAxis("Vertical", keys.y != 0 ? keys.y : stick.y);
}

}  // namespace laneshift
