// --check-scenes: every mistake a scene file can hold is reported with its file.
#include <gtest/gtest.h>

#include "LaneshiftProcess.hpp"

namespace laneshift {
namespace {

class AppCheckScenes : public test::LaneshiftProcess {};

// Checking goes on past a mistake: the good file, the broken one and the missing one are all
// reported, and any mistake makes the exit status non-zero.
TEST_F(AppCheckScenes, NamesEachBrokenFileAndFails) {
    writeScenes();
    // Indices 0 and 2 name the same file, which is to be checked and printed once.
    write("scenes/catalogue.json",
          R"({"0": "menu.json", "1": "broken.json", "2": "menu.json", "3": "gone.json"})");
    const test::Outcome outcome = run({"--check-scenes"});
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(outcome.out,
              "menu.json: ok\n"
              "broken.json: scene broken.json /objects/0/components/0/type: a known component "
              "type, not \"Nope\"\n"
              "gone.json: scene gone.json /: an existing file, but \"gone.json\" was not found\n");
    // Files named on the command line replace the catalogue, so its broken entries no longer
    // affect the status.
    const test::Outcome good = run({"--check-scenes", "scenes/menu.json", "scenes/fall.json"});
    EXPECT_EQ(good.status, 0) << good.out;
}

TEST_F(AppCheckScenes, ChecksEveryFileGivenAndTheCatalogueGiven) {
    writeScenes();
    write("scenes/name.json", R"({"name": 5, "objects": []})");
    // 1e400 is too large for a double, so the number parser itself refuses it; the message must
    // still lead to the third element of the scale.
    write("scenes/huge.json", R"({"objects": [{"name": "A", "scale": [1, 1, 1e400]}]})");
    const test::Outcome files =
        run({"--check-scenes", "scenes/name.json", "scenes/huge.json", "scenes/menu.json"});
    EXPECT_NE(files.status, 0);
    EXPECT_EQ(files.out,
              "scenes/name.json: scene name.json /name: expected a string\n"
              "scenes/huge.json: scene huge.json /objects/0/scale/2: a number within range, but "
              "number overflow parsing '1e400'\n"
              "scenes/menu.json: ok\n");
    // This catalogue lies outside the scenes folder, and its entries are resolved from its own
    // place, hence the "scenes/" in them.
    write("mine.json", R"({"0": "scenes/menu.json", "1": "scenes/name.json"})");
    const test::Outcome mine = run({"--check-scenes", "--catalogue", "mine.json"});
    EXPECT_NE(mine.status, 0);
    EXPECT_EQ(mine.out,
              "scenes/menu.json: ok\n"
              "scenes/name.json: scene scenes/name.json /name: expected a string\n");
}

}  // namespace
}  // namespace laneshift
