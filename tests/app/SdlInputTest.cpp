// SDL's events as the behaviours see them: the pointer in reference pixels with y up from mouse
// and touch alike, presses on buttons kept from the swipe, keys and the named axes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SdlInput.hpp"
#include "platform/Engine.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// The behaviours, the button and the release binding all write here, so the order of the entries
// shows the order in which they were called. The list outlives a test: SetUp clears it, and a test
// that loops over cases clears it again for each case.
std::vector<std::string> calls;

// Notes what the behaviours see of the pointer, and what buttons and the release binding call.
class InputReceiver : public Component {
public:
    // The scene text in SetUp names hit and release as strings, so a rename has to be made in both
    // places.
    FIELDS(InputReceiver)
    METHODS(InputReceiver, hit, release)

    void onFrame() override {
        // Asked on every frame, so a press is noted only if it reaches the input state. One that a
        // button takes leaves no entry here.
        if (input().pointerPressed()) calls.push_back("seen press");
    }
    void hit() { calls.push_back("hit"); }
    void release() { calls.push_back("release"); }
};

// A 540 x 960 window over the 1080 x 1920 reference screen, with one button covering the middle
// 400 x 200 reference pixels (window x 170 to 370, y 430 to 530).
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the scene is loaded, so that nothing left by an earlier test counts.
        calls.clear();
        // The button's anchors put its origin at the screen's middle, (540, 960) in reference
        // pixels. The offsets then give x 340 to 740 and y 860 to 1060.
        test::loadText(engine, R"({"pointerRelease": {"object": "Receiver", "method": "release"},
          "objects": [
            {"name": "Receiver", "components": [{"type": "InputReceiver"}]},
            {"name": "Button", "components": [
              {"type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
               "offsetMin": [-200, -100], "offsetMax": [200, 100]},
              {"type": "Button", "target": "Receiver", "method": "hit"}]}]})");
        // Half the reference size each way, so one window pixel is two reference pixels in the
        // tests that keep this size.
        input.setWindowSize({540, 960});
        frames(1);
    }

    void frames(int n) { test::runFrames(engine, n); }

    // SDL_Event is a union, so the coordinates have to go into the member that matches the type:
    // motion for a move, button for a press or release. A `which` of 0 stands for a real mouse;
    // the touch test passes SDL's own id for copied events.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        input.handle(event);
    }
    // Finger coordinates are fractions of the window from 0 to 1 with y down, not pixels as for
    // the mouse. The default id makes a down and a later up belong to the same finger.
    void finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        input.handle(event);
    }
    // The zeroed event leaves repeat at 0, so each call is a fresh press or release. The swipe
    // test builds its repeat event by hand.
    void key(Uint32 type, SDL_Scancode code) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = code;
        input.handle(event);
    }
    // Values run from -32768 to 32767, negative being left or up. Every call uses the same device
    // id, and no controller is announced beforehand.
    void stick(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.which = 3;
        event.caxis.axis = static_cast<Uint8>(axis);
        event.caxis.value = value;
        input.handle(event);
    }

    // Declared before the input, which keeps to this engine by reference: members are built in
    // this order and destroyed in reverse.
    Engine engine;
    SdlInput input{engine};
};

TEST_F(SdlInputTest, MouseAndTouchDriveThePointerWithYUp) {
    // Doubled to (270, 480) from the top, then turned over: 1920 - 480 = 1440 from the bottom.
    mouse(SDL_MOUSEBUTTONDOWN, 135, 240);
    frames(1);
    EXPECT_TRUE(engine.input().pointerPressed());
    EXPECT_EQ(engine.input().pointerPosition(), Vec2(270, 1440));
    // Window y 720 is 1440 reference pixels down, which leaves 480 with y up. The pointer stays
    // held while it moves.
    mouse(SDL_MOUSEMOTION, 135, 720);
    frames(1);
    EXPECT_TRUE(engine.input().pointerHeld());
    EXPECT_EQ(engine.input().pointerPosition(), Vec2(270, 480));
    mouse(SDL_MOUSEBUTTONUP, 135, 720);
    frames(1);
    EXPECT_TRUE(engine.input().pointerReleased());

    // 0.75 x 1080 = 810 across, and (1 - 0.125) x 1920 = 1680 up.
    finger(SDL_FINGERDOWN, 0.75f, 0.125f);
    frames(1);
    EXPECT_TRUE(engine.input().pointerPressed());
    EXPECT_EQ(engine.input().pointerPosition(), Vec2(810, 1680));
    // No motion event comes between, so the release itself has to carry the new position: (1 -
    // 0.875) x 1920 = 240.
    finger(SDL_FINGERUP, 0.75f, 0.875f);
    frames(1);
    EXPECT_TRUE(engine.input().pointerReleased());
    EXPECT_EQ(engine.input().pointerPosition(), Vec2(810, 240));
    // Neither press began on the button, so each gesture reaches the behaviours and ends in the
    // release binding. The mouse move adds no entry.
    EXPECT_EQ(calls, (std::vector<std::string>{"seen press", "release", "seen press", "release"}));
}

// Where the press begins decides who owns the gesture. Both cases start at the button's middle, so
// neither may log a seen press or a release; letting go outside cancels the hit as well.
TEST_F(SdlInputTest, PressOnAButtonIsTheButtonsAndNoSwipe) {
    struct Case {
        const char* what;
        int upX, upY;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"release inside", 275, 485, {"hit"}},
        {"release outside", 300, 800, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
        // The button is taken while the event is handled, before any frame runs. The pointer keeps
        // a handle, which the engine resolves to the component or to nothing.
        EXPECT_TRUE(engine.component(input.pointer().pressed)) << c.what;
        // Two frames with the button held give the receiver its chance to see a press that it
        // should not see.
        frames(2);
        mouse(SDL_MOUSEBUTTONUP, c.upX, c.upY);
        frames(2);
        EXPECT_EQ(calls, c.expected) << c.what;
        EXPECT_FALSE(engine.component(input.pointer().pressed)) << c.what;
    }
}

// The area is the largest 9:16 rectangle that fits the window, centred, and the pointer is
// measured from its corner. At 1000 x 960 it is 540 wide with 230 on each side, so x 365 gives
// (365 - 230) x 2 = 270. Points outside it are not clamped: at 1280 x 720 the scale is 1080 / 405,
// and x 32 gives (32 - 437) x 1080 / 405 = -1080.
TEST_F(SdlInputTest, ThePointerMapsOverTheCentredNineBySixteenArea) {
    struct Case {
        glm::ivec2 window;
        int x, y;       // a mouse press, window coordinates
        Vec2 expected;  // reference pixels
    };
    const Case cases[] = {
        {{540, 960}, 135, 240, {270, 1440}},
        {{1000, 960}, 365, 240, {270, 1440}},  // the area is 540 wide from x 230
        {{540, 1200}, 135, 360, {270, 1440}},  // 960 high from y 120
        {{1280, 720}, 437, 0, {0, 1920}},      // 405 x 720 from x 437: its top-left corner
        {{1280, 720}, 32, 720, {-1080, 0}},    // left of the area, outside the frame
    };
    for (const Case& c : cases) {
        input.setWindowSize(c.window);
        mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        frames(1);
        EXPECT_EQ(engine.input().pointerPosition(), c.expected) << c.window.x << "x" << c.window.y;
        mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        // In the 1280 x 720 window the finger is at x 640, and (640 - 437) x 1080 / 405 is about
        // 541.3, not 540, because the margin of 437.5 was cut to 437.
        finger(SDL_FINGERDOWN, 0.5f, 0.5f);
        frames(2);
        // The area starts on a whole pixel: within one and a half reference pixels.
        EXPECT_LT(glm::distance(engine.input().pointerPosition(), Vec2(540, 960)), 1.5f)
            << "a finger in the middle of " << c.window.x << "x" << c.window.y;
        finger(SDL_FINGERUP, 0.5f, 0.5f);
        frames(2);
    }
    // The button in the middle of the reference frame is in the middle of a wide window too.
    calls.clear();
    input.setWindowSize({1280, 720});
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    frames(2);
    mouse(SDL_MOUSEBUTTONUP, 640, 360);
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"hit"}));
}

TEST_F(SdlInputTest, ATouchPressesOnceThoughSdlCopiesItAsAMouse) {
    finger(SDL_FINGERDOWN, 0.1f, 0.9f);
    // The same spot as the finger, 0.1 x 540 = 54 and 0.9 x 960 = 864, marked with the id SDL
    // gives to mouse events it makes from touches.
    mouse(SDL_MOUSEBUTTONDOWN, 54, 864, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2);  // a second finger is not the pointer
    frames(1);
    // The second finger lifts first, and its up must not end the first finger's gesture. Only the
    // up with the first finger's id does.
    finger(SDL_FINGERUP, 0.9f, 0.9f, 2);
    mouse(SDL_MOUSEBUTTONUP, 54, 864, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, 0.1f, 0.9f);
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"seen press", "release"}));
}

TEST_F(SdlInputTest, ArrowsAreReleasedOnTheirFrame) {
    key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    frames(1);
    // Holding a key down is not a release.
    EXPECT_FALSE(engine.input().keyReleased(Key::Left));
    key(SDL_KEYUP, SDL_SCANCODE_LEFT);
    // The up arrow was never pressed here, yet its key-up alone counts as a release.
    key(SDL_KEYUP, SDL_SCANCODE_UP);
    frames(1);
    EXPECT_TRUE(engine.input().keyReleased(Key::Left));
    EXPECT_TRUE(engine.input().keyReleased(Key::Up));
    EXPECT_FALSE(engine.input().keyReleased(Key::Right));
    // A release lasts for one frame, so a behaviour that does not ask on that frame misses it.
    frames(1);
    EXPECT_FALSE(engine.input().keyReleased(Key::Left));
}

// One key press makes a whole gesture over two frames: a press at (540, 760), then a release 200
// pixels away. W ends at (540, 960), the middle of the button, yet the release binding is called,
// because the press began below the button.
TEST_F(SdlInputTest, KeysSwipeThroughThePointerAsAFingerWould) {
    struct Case {
        SDL_Scancode code;
        Vec2 end;  // from (540, 760), 200 reference pixels away
    };
    const Case cases[] = {
        {SDL_SCANCODE_W, {540, 960}}, {SDL_SCANCODE_UP, {540, 960}},
        {SDL_SCANCODE_S, {540, 560}}, {SDL_SCANCODE_DOWN, {540, 560}},
        {SDL_SCANCODE_A, {340, 760}}, {SDL_SCANCODE_D, {740, 760}},
    };
    for (const Case& c : cases) {
        calls.clear();
        key(SDL_KEYDOWN, c.code);
        frames(1);
        EXPECT_TRUE(engine.input().pointerPressed()) << c.code;
        EXPECT_EQ(engine.input().pointerPosition(), Vec2(540, 760)) << c.code;
        // The key is still down here, so it is the next frame that ends the swipe and not the
        // key-up, which adds nothing to the calls.
        frames(1);
        EXPECT_TRUE(engine.input().pointerReleased()) << c.code;
        EXPECT_EQ(engine.input().pointerPosition(), c.end) << c.code;
        key(SDL_KEYUP, c.code);
        frames(1);
        EXPECT_EQ(calls, (std::vector<std::string>{"seen press", "release"})) << c.code;
    }
    // A held pointer keeps its own gesture; a key's repeat swipes nothing.
    calls.clear();
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    key(SDL_KEYDOWN, SDL_SCANCODE_W);
    frames(2);
    // The mouse went from (200, 1720) to (200, 1620) in reference pixels. Had W taken the pointer,
    // its own press and end point would show in the checks below.
    mouse(SDL_MOUSEBUTTONUP, 100, 150);
    key(SDL_KEYUP, SDL_SCANCODE_W);
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    // Marks the event as the keyboard's auto-repeat. Three frames would be enough for a full
    // swipe, and D's would end at (740, 760).
    repeat.key.repeat = 1;
    repeat.key.keysym.scancode = SDL_SCANCODE_D;
    input.handle(repeat);
    frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"seen press", "release"}));
    EXPECT_EQ(engine.input().pointerPosition(), Vec2(200, 1620));
}

TEST_F(SdlInputTest, EscapePAndALostFocusReachTheInputState) {
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    // Down and up arrive before the same frame, and the release is still reported on it.
    key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYUP, SDL_SCANCODE_P);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The return value tells the caller at once, while the input state learns of the loss on the
    // next frame.
    EXPECT_EQ(input.handle(focus), SdlInput::Action::FocusLost);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // Focus is back before any frame has run, yet the short loss must still be seen on one frame.
    EXPECT_EQ(input.handle(focus), SdlInput::Action::FocusGained);
    frames(1);
    EXPECT_TRUE(engine.input().keyReleased(Key::Escape));
    EXPECT_TRUE(engine.input().keyReleased(Key::P));
    EXPECT_TRUE(engine.input().focusLost());
    frames(1);
    EXPECT_FALSE(engine.input().focusLost());
    // Lost and not back: every frame until it is.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.handle(focus);
    frames(3);
    EXPECT_TRUE(engine.input().focusLost());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    input.handle(focus);
    frames(1);
    EXPECT_FALSE(engine.input().focusLost());
    EXPECT_TRUE(calls.empty());
}

TEST_F(SdlInputTest, AxesComeFromKeysAndTheLeftStick) {
    // Read straight after each event with no frame between: axes follow the events directly,
    // unlike presses and releases.
    const Input& in = engine.input();
    key(SDL_KEYDOWN, SDL_SCANCODE_A);
    EXPECT_EQ(in.axis("Horizontal"), -1);
    key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    EXPECT_EQ(in.axis("Horizontal"), 0);  // both ways at once
    key(SDL_KEYUP, SDL_SCANCODE_A);
    EXPECT_EQ(in.axis("Horizontal"), 1);
    key(SDL_KEYUP, SDL_SCANCODE_RIGHT);
    key(SDL_KEYDOWN, SDL_SCANCODE_W);
    EXPECT_EQ(in.axis("Vertical"), 1);
    key(SDL_KEYUP, SDL_SCANCODE_W);

    // The negative end reaches one step further than the positive one, so dividing by 32767 alone
    // would give slightly less than -1.
    stick(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(in.axis("Horizontal"), -1);
    // SDL counts up as negative, so the sign is turned for the vertical axis.
    stick(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    EXPECT_EQ(in.axis("Vertical"), 1);
    stick(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    EXPECT_EQ(in.axis("Horizontal"), 0);
    // The stick is still pushed up, so a sum of both would give 0 and not -1.
    key(SDL_KEYDOWN, SDL_SCANCODE_S);  // keys win over the stick
    EXPECT_EQ(in.axis("Vertical"), -1);
}

}  // namespace
}  // namespace laneshift
