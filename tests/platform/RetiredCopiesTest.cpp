// Retired copies (parentless, deactivated) are freed once nothing can reach them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Checks that copies which switch themselves off are freed, and which of them are kept. Each copy
// takes its id from the shared counter nextId, which load resets, so the ids found afterwards
// match the loop index in spawn. The fixture loads a template, spawn copies it once a frame while
// earlier copies retire, and copiesLeft reads the ids still under the scene root. The tests differ
// in what stands before the copies and in what is done to one copy as it is made.
int nextId = 0;

// A copy that retires itself after a few frames, as the track's movers do.
class Retiring : public Component {
public:
    int id = 0;
    int frames = 2;
    FIELDS(Retiring, id, frames)
    METHODS(Retiring, ping)

    void onCreate() override { id = nextId++; }
    void onFrame() override {
        // The count falls before the comparison, so frames = 2 retires the copy in its second
        // frame (2 to 1, then 1 to 0). A start of -1 moves away from zero and keeps the copy
        // active.
        if (--frames == 0) object().setActive(false);
    }
    void ping() {}
};

class RetireHolder : public Component {
public:
    Object* held = nullptr;
    FIELDS(RetireHolder, held)
    OPTIONAL_FIELDS(held)
};

constexpr int kCopies = 200;

class RetiredCopies : public ::testing::Test {
protected:
    void SetUp() override { load(""); }
    // The scene, with `first` (objects) before the holder and the templates.
    void load(const std::string& first) {
        nextId = 0;
        // `first` is spliced into the array as it stands, so it must be empty or end with its own
        // comma.
        test::loadText(engine, R"({"objects": [)" + first + R"(
            {"name": "RetireHolder", "components": [{"type": "RetireHolder"}]},
            {"name": "Templates", "active": false, "children": [
              {"name": "Coin", "components": [{"type": "Retiring"}], "children": [{"name": "Glow"}]}]}]})");
    }

    // Makes a copy a frame; `touch` may keep one of them in reach as it is made.
    void spawn(const std::function<void(int, Object&)>& touch = {}) {
        Object& original = *engine.scene().find("Templates/Coin");
        for (int i = 0; i < kCopies; ++i) {
            Object& made = original.copy({0, 0, static_cast<float>(i)}, Quat{1, 0, 0, 0});
            if (touch) touch(i, made);
            test::runFrames(engine, 1);
        }
        test::runFrames(engine, 5);
    }

    std::vector<int> copiesLeft() {
        std::vector<int> ids;
        // Walks the root's direct children without asking whether they are active, so a retired
        // copy that is not yet freed still counts.
        for (Object* top = engine.scene().root().firstChild(); top; top = top->nextSibling())
            if (top->isCopy()) ids.push_back(top->get<Retiring>()->id);
        return ids;
    }

    bool left(int id) {
        const std::vector<int> ids = copiesLeft();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    Engine engine;
};

TEST_F(RetiredCopies, AnHourHoldsWhatAMinuteDoesAndLookupsByNameFindTheFirst) {
    Object* first = nullptr;
    spawn([&](int i, Object& made) {
        if (i == 0) first = &made;
    });
    const std::vector<int> ids = copiesLeft();
    EXPECT_LT(ids.size(), 70u) << "retired copies pile up";
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 0) << "the first copy of the name stays";
    EXPECT_EQ(engine.scene().find("Coin"), first);
    EXPECT_EQ(engine.scene().find("Coin/Glow"), first->find("Glow"));
    EXPECT_FALSE(left(100));
}

TEST_F(RetiredCopies, AnOriginalOfTheSameNameBeforeThemLetsThemGo) {
    load(R"({"name": "Coin"},)");
    Object* original = engine.scene().find("Coin");
    spawn();
    EXPECT_LT(copiesLeft().size(), 70u) << "retired copies pile up behind the original";
    EXPECT_EQ(engine.scene().find("Coin"), original);
}

TEST_F(RetiredCopies, ACopyInReachStays) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Object&)> keep;
    };
    const Case cases[] = {
        {"a field of another object refers to it",
         [](Engine& running, Object& copy) {
             running.scene().find("RetireHolder")->get<RetireHolder>()->held = &copy;
         }},
        {"a field refers to one of its children",
         [](Engine& running, Object& copy) {
             running.scene().find("RetireHolder")->get<RetireHolder>()->held = copy.find("Glow");
         }},
        {"a delayed call of it is pending",
         [](Engine&, Object& copy) { copy.get<Retiring>()->callLater("ping", 1000); }},
        {"it never retired", [](Engine&, Object& copy) { copy.get<Retiring>()->frames = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading sets nextId back to 0, so copy 100 has id 100 again in this case.
        SetUp();
        spawn([&](int i, Object& made) {
            if (i == 100) c.keep(engine, made);
        });
        EXPECT_TRUE(left(100));
        // The untouched neighbour must go, which shows that freeing still works while copy 100 is
        // held.
        EXPECT_FALSE(left(101));
    }
}

TEST_F(RetiredCopies, ACopyIsFreedOnceItsDelayedCallHasRun) {
    // From the making of copy 100, 105 frames run (100 in the loop, 5 after it), enough for the
    // delay to pass and the copy to be freed.
    spawn([](int i, Object& made) {
        if (i == 100) made.get<Retiring>()->callLater("ping", 0.5);
    });
    EXPECT_FALSE(left(100));
}

}  // namespace
}  // namespace laneshift
