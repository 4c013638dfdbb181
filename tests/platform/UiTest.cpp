// UI rectangles on the virtual screen, and buttons taking the pointer in the input phase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/UiRect.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Shared by the receivers and the tests. The receivers are created from scene text, so a test
// holds no pointer to them and reads what happened here, in order. It must be cleared before each
// case.
std::vector<std::string> calls;

// Notes the methods buttons call, and every pointer press and release the behaviours see.
class UiReceiver : public Component {
public:
    // The names in METHODS are the ones the scene texts below bind to buttons, swipes and the
    // pointer release.
    FIELDS(UiReceiver)
    METHODS(UiReceiver, hit, pick, flag, release, other)

    void onFrame() override {
        // These entries show what is left for ordinary behaviours. When a button takes the
        // pointer, neither one may appear, so an expected list without them is a check in itself.
        if (input().pointerPressed()) calls.push_back("seen press");
        if (input().pointerReleased()) calls.push_back("seen release");
    }
    void hit() { calls.push_back("hit()"); }
    void pick(int n) { calls.push_back("pick(" + std::to_string(n) + ")"); }
    void flag(bool on) { calls.push_back(on ? "flag(true)" : "flag(false)"); }
    void release() { calls.push_back("release()"); }
    void other() { calls.push_back("other()"); }
};

TEST(UiRect, RectFollowsAnchorsAndOffsetsInsideItsParent) {
    struct Case {
        const char* objects;
        const char* path;
        Rect expected;
    };
    // An edge is the parent's lower corner plus anchor times parent size plus offset, and a bare
    // UiRect fills its parent. For P/C, P spans x 540 to 1080 and y 0 to 1920; C then runs from
    // (540 + 20, 1920 - 120) = (560, 1800) to (1080 - 20, 1920 - 20) = (1060, 1900). In the last
    // case Group has no UiRect, so C measures against P: 100 + 0.5 * 980 = 590 and 960 + 0.5 * 960
    // = 1440.
    const Case cases[] = {
        {R"({"name": "R", "components": [{"type": "UiRect"}]})", "R", {{0, 0}, {1080, 1920}}},
        {R"({"name": "R", "components": [{"type": "UiRect", "anchorMin": [0.5, 0.5],
            "anchorMax": [0.5, 0.5], "offsetMin": [-100, -50], "offsetMax": [100, 50]}]})",
         "R",
         {{440, 910}, {640, 1010}}},
        {R"({"name": "R", "components": [{"type": "UiRect", "anchorMax": [1, 0],
            "offsetMax": [0, 300]}]})",
         "R",
         {{0, 0}, {1080, 300}}},
        {R"({"name": "P", "components": [{"type": "UiRect", "anchorMin": [0.5, 0]}],
            "children": [{"name": "C", "components": [{"type": "UiRect", "anchorMin": [0, 1],
            "offsetMin": [20, -120], "offsetMax": [-20, -20]}]}]})",
         "P/C",
         {{560, 1800}, {1060, 1900}}},
        {R"({"name": "P", "components": [{"type": "UiRect", "anchorMin": [0, 0.5],
            "offsetMin": [100, 0]}], "children": [{"name": "Group", "children": [{"name": "C",
            "components": [{"type": "UiRect", "anchorMax": [0.5, 0.5]}]}]}]})",
         "P/Group/C",
         {{100, 960}, {590, 1440}}},
    };
    for (const Case& c : cases) {
        Engine engine;
        Scene& scene = test::loadText(engine, std::string(R"({"objects": [)") + c.objects + "]}");
        const Rect rect = scene.find(c.path)->get<UiRect>()->rect();
        EXPECT_EQ(rect.min, c.expected.min) << c.objects;
        EXPECT_EQ(rect.max, c.expected.max) << c.objects;
    }
}

// A button object covering the middle 400 x 200 pixels of the screen, bound to the receiver.
std::string button(const std::string& name, const std::string& binding,
                   const std::string& objectKeys = "") {
    // The button covers x 340 to 740 and y 860 to 1060, the numbers the pointer positions below
    // are chosen against. objectKeys is pasted right after the name, so it has to begin with a
    // comma; binding must not end with one.
    return R"({"name": ")" + name + "\"" + objectKeys + R"(, "components": [{"type": "UiRect",
        "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "offsetMin": [-200, -100],
        "offsetMax": [200, 100]}, {"type": "Button", "target": "Receiver", )" +
           binding + "}]}";
}

// A receiver with the pointer release bound to it, and `buttons` under a full-screen UI root.
std::string buttonScene(const std::string& buttons) {
    // The pointerRelease binding belongs to the scene, not to a button, so "release()" in the
    // journal means that no button took the release.
    return R"({"pointerRelease": {"object": "Receiver", "method": "release"}, "objects": [
        {"name": "Receiver", "components": [{"type": "UiReceiver"}]},
        {"name": "UI", "components": [{"type": "UiRect"}], "children": [)" +
           buttons + "]}]}";
}

const std::string kBack = button("Back", R"("method": "hit")");

class UiButton : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    // Presses at `down`, releases at `up` three frames later, and lets the release arrive.
    void tap(Vec2 down, Vec2 up) {
        // The press is held over three frames, so press and release never fall into the same
        // frame.
        engine.input().pointerDown(down);
        test::runFrames(engine, 3);
        engine.input().pointerUp(up);
        test::runFrames(engine, 2);
    }
    Engine engine;
};

TEST_F(UiButton, PressAndReleaseInsideCallsItsMethodOnceAndNothingElse) {
    struct Case {
        const char* binding;
        const char* call;
    };
    // The argument's JSON kind has to suit the method: none, a number or a boolean.
    for (const Case c : {Case{R"("method": "hit")", "hit()"},
                         Case{R"("method": "pick", "argument": 7)", "pick(7)"},
                         Case{R"("method": "flag", "argument": true)", "flag(true)"}}) {
        calls.clear();
        test::loadText(engine, buttonScene(button("Back", c.binding)));
        test::runFrames(engine, 1);
        // The release is 20 and 15 px off, a distance of 25 px, so a slightly shaky finger still
        // counts as a tap.
        tap({540, 960}, {560, 975});
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.binding;
    }
}

TEST_F(UiButton, PointerAwayFromAButtonStaysWithTheBehaviours) {
    struct Case {
        Vec2 down, up;
        bool hideBack;  // deactivated between the press and the release
        std::vector<std::string> expected;
    };
    // A button that took the press keeps the release too, even when the pointer has left it or it
    // has been hidden since. Behaviours therefore never get a release whose press they did not
    // see. When the press missed the button they get both, although the release lands on it, and
    // the scene's release() comes before the behaviours' own frame.
    const Case cases[] = {
        {{540, 960}, {540, 500}, false, {}},  // left the button
        {{540, 960}, {540, 960}, true, {}},   // button gone
        {{100, 100}, {540, 960}, false, {"seen press", "release()", "seen release"}},  // not on it
    };
    for (const Case& c : cases) {
        calls.clear();
        Scene& scene = test::loadText(engine, buttonScene(kBack));
        test::runFrames(engine, 1);
        engine.input().pointerDown(c.down);
        test::runFrames(engine, 3);
        // By now the button has held the press for three frames, so this hides it in the middle of
        // a press.
        if (c.hideBack) scene.find("UI/Back")->setActive(false);
        engine.input().pointerUp(c.up);
        test::runFrames(engine, 2);
        EXPECT_EQ(calls, c.expected) << c.down.x << "," << c.down.y << " hidden " << c.hideBack;
    }
}

TEST_F(UiButton, OnlyATapOnAButtonShownBeforeThePressFiresIt) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // press, moves in later frames, release
        bool showAfterPress;
        std::vector<std::string> expected;
    };
    const Vec2 centre{540, 960};
    // The button spans x 340 to 740, so the 220 px drag fails by its length and not by leaving the
    // button. The drag away and back ends where it began, so the farthest point counts, not the
    // last. In the final case the button was not there for the press, so the whole gesture belongs
    // to the behaviours.
    const Case cases[] = {
        {"moved less than the slop", {centre, {560, 975}}, false, {"hit()"}},
        {"dragged 220 px inside the button", {{430, 960}, {650, 960}}, false, {}},
        {"dragged away and back", {centre, {640, 960}, centre}, false, {}},
        {"a drag that began on it is no swipe either", {centre, {540, 600}}, false, {}},
        {"shown under a held press",
         {centre, centre},
         true,
         {"seen press", "release()", "seen release"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        Scene& scene = test::loadText(engine, buttonScene(kBack));
        // Hidden before the first frame, so the press below finds no button to take it.
        if (c.showAfterPress) scene.find("UI/Back")->setActive(false);
        test::runFrames(engine, 1);
        engine.input().pointerDown(c.path.front());
        test::runFrames(engine, 2);
        if (c.showAfterPress) scene.find("UI/Back")->setActive(true);
        // Sends the points between the first and the last. A path of two points has none, and the
        // loop does not run.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
            engine.input().pointerMove(c.path[i]);
            test::runFrames(engine, 2);
        }
        engine.input().pointerUp(c.path.back());
        test::runFrames(engine, 2);
        EXPECT_EQ(calls, c.expected) << c.what;
    }
}

TEST_F(UiButton, ASidewaysSwipeThatBeganInASwipeAreaCallsItsWay) {
    struct Case {
        Vec2 down, up;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> seen{"seen press", "release()", "seen release"};
    // Gives the usual journal with the swipe's call put at index 1: after the press was seen, but
    // before release() and the behaviours' view of the release.
    auto with = [&](std::string call) {
        auto out = seen;
        out.insert(out.begin() + 1, call);
        return out;
    };
    // The area reaches up to y 0.6 * 1920 = 1152, so 400 is inside and 1500 is not. A swipe area
    // leaves press and release to the behaviours, unlike a button. Leftward swipes and the button
    // both call hit(); the "seen" entries around it tell them apart.
    const Case cases[] = {
        {{540, 400}, {340, 420}, with("hit()")},    // toward the left
        {{540, 400}, {740, 380}, with("other()")},  // toward the right
        {{540, 400}, {480, 400}, seen},             // too short
        {{540, 400}, {640, 700}, seen},             // more up than sideways
        {{540, 1500}, {340, 1500}, seen},           // began outside it
        {{540, 960}, {545, 960}, {"hit()"}},        // a tap on the button over it
    };
    for (const Case& c : cases) {
        calls.clear();
        test::loadText(engine, buttonScene(R"({"name": "Area", "components": [{"type": "UiRect",
            "anchorMax": [1, 0.6]}, {"type": "SwipeArea", "target": "Receiver",
            "swipeLeft": "hit", "swipeRight": "other"}]}, )" +
                                           kBack));
        test::runFrames(engine, 1);
        tap(c.down, c.up);
        EXPECT_EQ(calls, c.expected) << c.down.x << "," << c.down.y << " to " << c.up.x;
    }
}

// Front has the same rectangle as Back and is listed after it, which puts it on top. Hidden or not
// interactable, it lets the press through to Back rather than swallowing it.
TEST_F(UiButton, TopmostActiveInteractableButtonTakesThePress) {
    struct Case {
        const char* frontObject;
        const char* frontBinding;
        const char* call;
    };
    const Case cases[] = {
        {"", R"("method": "pick", "argument": 2)", "pick(2)"},
        {R"(, "active": false)", R"("method": "pick", "argument": 2)", "hit()"},
        {"", R"("method": "pick", "argument": 2, "interactable": false)", "hit()"}};
    for (const Case& c : cases) {
        calls.clear();
        test::loadText(engine,
                       buttonScene(kBack + ", " + button("Front", c.frontBinding, c.frontObject)));
        test::runFrames(engine, 1);
        tap({540, 960}, {540, 960});
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.frontObject << c.frontBinding;
    }
}

TEST_F(UiButton, PressButtonFiresOnlyAnActiveInteractableButtonWithItsTargetAlive) {
    struct Case {
        const char* what;
        bool fired;
        std::vector<std::string> expected;
    };
    // The result says whether the button fired, not whether somebody received the call: with the
    // target destroyed it is still true, yet the journal stays empty.
    const Case cases[] = {{"ready", true, {"hit()"}},
                          {"not interactable", false, {}},
                          {"inactive", false, {}},
                          {"target destroyed", true, {}}};
    for (const Case& c : cases) {
        calls.clear();
        Scene& scene = test::loadText(engine, buttonScene(kBack));
        Object& back = *scene.find("UI/Back");
        const std::string what = c.what;
        if (what == "not interactable") back.get<Button>()->interactable = false;
        if (what == "inactive") back.setActive(false);
        if (what == "target destroyed") scene.find("Receiver")->destroy();
        // The change is made first and one frame runs after it, so pressButton meets the scene
        // with the change in effect.
        test::runFrames(engine, 1);
        EXPECT_EQ(pressButton(back), c.fired) << c.what;
        EXPECT_EQ(calls, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace laneshift
