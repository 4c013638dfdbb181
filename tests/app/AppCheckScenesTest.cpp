// --check-scenes: every mistake a scene file can hold is reported with its file.
#include <gtest/gtest.h>

#include "LaneshiftProcess.hpp"

namespace laneshift {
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

}  // namespace
}  // namespace laneshift
