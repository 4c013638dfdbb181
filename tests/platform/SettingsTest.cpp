// Settings: the defaults name every setting; later files overlay them, kind for kind.
#include "platform/Settings.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace laneshift {
namespace {

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: test programs of several builds may run at once.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("laneshift-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        write("defaults.json", R"({
            // comments are allowed
            "storePageUrl": "https://example.com/a", "adGameId": "demo", "fillRate": 1,
            "testMode": true})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    std::filesystem::path dir;
};

TEST_F(SettingsFiles, LaterFilesOverlayEarlierOnes) {
    Settings settings = Settings::read(dir / "defaults.json");
    settings.overlay(write("user.json", R"({"storePageUrl": "https://example.com/b"})"));
    settings.overlay(write("cli.json", R"({"adGameId": "other", "fillRate": 0.5})"));
    EXPECT_EQ(settings.text("storePageUrl"), "https://example.com/b");
    EXPECT_EQ(settings.text("adGameId"), "other");
}

TEST_F(SettingsFiles, AMistakeNamesTheFileAndWhere) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"{\"adGameId\": \"x\",\n \"fillRate\" 2}", "bad.json: parse error at line 2, column"},
        {R"(["adGameId"])", "bad.json: expected a JSON object of setting names to values"},
        {R"({"adGameID": "x"})", "bad.json: \"adGameID\": not a known setting"},
        {R"({"adGameId": 3})", "bad.json: \"adGameId\": expected a string, like its default"},
        {R"({"testMode": 1})", "bad.json: \"testMode\": expected true or false, like its default"},
        {R"({"fillRate": {"a": 1}})", "bad.json: \"fillRate\": expected a string, a number or"},
    };
    for (const Case& c : cases) {
        Settings settings = Settings::read(dir / "defaults.json");
        try {
            settings.overlay(write("bad.json", c.text));
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const SettingsError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // A file that failed changes nothing.
        EXPECT_EQ(settings.text("adGameId"), "demo") << c.text;
    }
    EXPECT_THROW(Settings::read(dir / "missing.json"), SettingsError);
}

}  // namespace
}  // namespace laneshift
