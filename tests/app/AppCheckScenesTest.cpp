// --check-scenes: every mistake a scene file can hold is reported with its file.
#include <gtest/gtest.h>

#include "LaneshiftProcess.hpp"
#include "app/SceneCheck.hpp"
#include "platform/Component.hpp"

namespace laneshift {

// Stand-ins for the cube's controller and lifecycle, whose order on one object matters.
class MovePlayer : public Component {
public:
    FIELDS(MovePlayer)
};
class Triggers : public Component {
public:
    FIELDS(Triggers)
};

namespace {

class AppCheckScenes : public test::LaneshiftProcess {};

TEST_F(AppCheckScenes, NamesEachBrokenFileAndFails) {
    writeScenes();
    write("scenes/catalogue.json",
          R"({"0": "menu.json", "1": "broken.json", "2": "menu.json", "3": "gone.json"})");
    const test::Outcome outcome = run({"--check-scenes"});
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.out,
              "menu.json: ok\n"
              "broken.json: scene broken.json /objects/0/components/0/type: a known component "
              "type, not \"Nope\"\n"
              "gone.json: scene gone.json /: an existing file, but \"gone.json\" was not found\n");
    const test::Outcome good = run({"--check-scenes", "scenes/menu.json", "scenes/fall.json"});
    EXPECT_EQ(good.status, 0) << good.out;
}

TEST_F(AppCheckScenes, WantsTheControllerListedBeforeTheLifecycle) {
    struct Case {
        std::string components;
        bool ok;
    };
    const Case cases[] = {
        {R"([{"type": "MovePlayer"}, {"type": "Triggers"}])", true},
        {R"([{"type": "Triggers"}])", true},
        {R"([{"type": "Triggers"}, {"type": "MovePlayer"}])", false},
    };
    for (const Case& c : cases) {
        write("cube.json", R"({"objects": [{"name": "Track", "children": [
            {"name": "Player", "components": )" +
                               c.components + "}]}]}");
        ::testing::internal::CaptureStdout();
        const int status = checkScenes({(dir / "cube.json").string()});
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status == 0, c.ok) << c.components;
        EXPECT_EQ(out.find("cube.json /objects/0/children/0/components/1: MovePlayer listed "
                           "before Triggers on one object, not after") != std::string::npos,
                  !c.ok)
            << out;
    }
}

}  // namespace
}  // namespace laneshift
