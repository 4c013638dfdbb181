// The executable's command line: what it refuses and what it prints, on the real binary.
#include <gtest/gtest.h>

#include "LaneshiftProcess.hpp"

namespace laneshift {
namespace {

using nlohmann::json;

class AppCommandLine : public test::LaneshiftProcess {
protected:
    void SetUp() override {
        // The base comes first, since writeScenes() relies on the working folder it prepares.
        LaneshiftProcess::SetUp();
        writeScenes();
    }
};

// Each mistake must end in a non-zero status and a message on stderr. Only a part of the message
// is compared, so the wording around it can change.
TEST_F(AppCommandLine, RefusesMistakesWithAClearMessage) {
    write("bad-settings.json", R"({"adAppId": 5})");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A valid command line by itself, so the option added by with() is the only reason for a
    // refusal.
    const std::vector<std::string> base = {"--headless", "--frames", "3"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), base.begin(), base.end());
        return more;
    };
    // The scene cases rely on the catalogue from writeScenes(), with a broken file at 2 and a
    // missing one at 3. The value 99999999999 is well formed but above 2147483647, the largest
    // 32-bit integer.
    const Case cases[] = {
        {{"--headless"}, "--frames K or --seconds S"},
        {{"--frames", "3"}, "--frames requires --headless"},
        {with({"--seconds", "1"}), "excludes"},
        {{"--headless", "--frames", "-1"}, "must be 0 or more"},
        {with({"--fps", "0"}), "--fps"},
        {with({"--no-such-flag"}), "no-such-flag"},
        {with({"--set", "money"}), "KEY=VALUE with a 32-bit integer"},
        {with({"--set", "money=99999999999"}), "KEY=VALUE with a 32-bit integer"},
        {with({"--scene", "10"}), "scene index 10 is not in the catalogue (it has 0, 1, 2, 3)"},
        {with({"--scene", "2"}), "scene broken.json /objects/0/components/0/type"},
        {with({"--scene", "3"}), "\"gone.json\" was not found"},
        {with({"--input", "none.jsonl"}), "cannot read the input file none.jsonl"},
        {with({"--catalogue", "none.json"}), "a readable catalogue at"},
        {with({"--record", "no/such/folder/rec.jsonl"}), "cannot write the recording"},
        {with({"--settings", "bad-settings.json"}),
         "settings file bad-settings.json: \"adAppId\": expected a string, like its default"},
        {with({"--list-scenes"}), "excludes"},
    };
    for (const Case& c : cases) {
        const test::Outcome outcome = run(c.args);
        EXPECT_NE(outcome.status, 0) << c.args.back();
        EXPECT_NE(outcome.err.find(c.message), std::string::npos)
            << c.args.back() << " gave: " << outcome.err;
    }
}

// Input is checked strictly before it is used: shape, keys, types, ranges and the names of bound
// methods. A misspelt key such as "postion" is refused rather than ignored.
TEST_F(AppCommandLine, RefusesMalformedInputLinesNamingTheLine) {
    struct Case {
        std::string line;
        std::string message;
    };
    // The large numbers fail at different stages: 1e400 does not fit a double and is stopped by
    // the parser, while 1e39 does but exceeds the float maximum of about 3.4e38.
    // 18446744073709551615 is the largest unsigned 64-bit value and must not be cut down to 32
    // bits. The last case nests arrays a hundred deep, and the message has to name the path inside
    // them.
    const Case cases[] = {
        {R"({"frame": 1)", "malformed JSON"},
        {R"([1, 2])", "expected a JSON object"},
        {R"({"frame": 1})", "no event"},
        {R"({"key": "left"})", "missing \"frame\""},
        {R"({"frame": -1, "quit": true})", "\"frame\" must be an integer, 0 or more"},
        {R"({"frame": 1, "quit": true, "key": "left"})", "both \"key\" and \"quit\""},
        {R"({"frame": 1, "pointer": "side", "x": 1, "y": 2})", "\"down\" or \"up\""},
        {R"({"frame": 1, "pointer": "down", "x": 1})", "missing \"y\""},
        {R"({"frame": 1, "key": "space"})", "\"key\" must be \"left\", \"right\""},
        {R"({"frame": 1, "press": ""})", "\"press\" must be a non-empty string"},
        {R"({"frame": 1, "call": "SceneLink"})", "\"Class.method\""},
        {R"({"frame": 1, "call": "Nope.open"})", "no class \"Nope\""},
        {R"({"frame": 1, "call": "SceneLink.close"})", "SceneLink has no bound method \"close\""},
        {R"({"frame": 1, "call": "SceneLink.open", "arg": 3})", "takes no argument"},
        {R"({"frame": 1, "axis": "Horizontal", "value": 2})", "from -1 to 1"},
        {R"({"frame": 1, "move": "Box", "postion": [1, 2, 3]})", "unknown key \"postion\""},
        {R"({"frame": 1, "copy": "Box", "position": [1, 2]})", "array of 3 numbers"},
        {R"({"frame": 1, "set": "Box"})", "needs \"name\", \"tag\", \"layer\" or \"parent\""},
        {R"({"frame": 1, "set": "Box", "name": "A/B"})", "must not hold '/'"},
        {R"({"frame": 1, "quit": false})", "\"quit\" must be true"},
        {R"({"frame": 1, "pointer": "down", "x": 1e400, "y": 2})",
         "/x: a number within range, but number overflow"},
        {R"({"frame": 1, "pointer": "down", "x": 1e39, "y": 2})",
         "\"x\" must be a number within float range"},
        {R"({"frame": 1, "move": "Box", "position": [0, -1e39, 0]})",
         "array of 3 numbers within float range"},
        {R"({"frame": 1, "call": "Menu.openScene", "arg": 18446744073709551615})",
         "takes a 32-bit integer \"arg\""},
        {R"({"frame": 1, "quit": )" + std::string(100, '[') + std::string(100, ']') + "}",
         "/quit/0/0"},
    };
    for (const Case& c : cases) {
        write("input.jsonl", "{\"frame\": 0, \"key\": \"left\"}\n\n" + c.line + "\n");
        const test::Outcome outcome =
            run({"--headless", "--frames", "3", "--input", "input.jsonl"});
        EXPECT_NE(outcome.status, 0) << c.line;
        EXPECT_NE(outcome.err.find("input.jsonl line 3: "), std::string::npos)
            << c.line << " gave: " << outcome.err;
        // Checked apart from the line number, so a failure tells which half of the message is
        // wrong.
        EXPECT_NE(outcome.err.find(c.message), std::string::npos)
            << c.line << " gave: " << outcome.err;
    }
}

TEST_F(AppCommandLine, ListsEachCatalogueIndexWithTheBehavioursOfItsFile) {
    // The keys are out of order and leave a gap; the listing must be sorted by index and keep 0
    // and 4 as they are.
    write("scenes/catalogue.json", R"({"4": "fall.json", "0": "menu.json"})");
    const test::Outcome outcome = run({"--list-scenes"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // Engine components (Button, Text, RigidBody, ...) are not behaviours.
    EXPECT_EQ(json::parse(outcome.out), json::parse(R"([
        {"index": 0, "file": "menu.json", "behaviours": ["SceneLink"]},
        {"index": 4, "file": "fall.json", "behaviours": ["SceneLink"]}])"));
    // As with the default catalogue, the file is found from the catalogue's own folder and listed
    // as it is written there.
    write("mine.json", R"({"7": "scenes/fall.json"})");
    const test::Outcome mine = run({"--list-scenes", "--catalogue", "mine.json"});
    ASSERT_EQ(mine.status, 0) << mine.err;
    EXPECT_EQ(json::parse(mine.out), json::parse(R"([
        {"index": 7, "file": "scenes/fall.json", "behaviours": ["SceneLink"]}])"));
}

}  // namespace
}  // namespace laneshift
