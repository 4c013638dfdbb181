// The one start-up path: what the window, headless and screenshot runs set up alike, and what
// differs by whose clock the run keeps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppError.hpp"
#include "app/StartUp.hpp"
#include "platform/Engine.hpp"
#include "platform/Random.hpp"

namespace laneshift {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory and the project's real settings, with only the store file's
// path replaced.
class StartUp : public ::testing::Test {
protected:
    // The process id and the test's name keep runs side by side out of each other's files. The
    // name is known here because the fixture is built while its test is current.
    fs::path dir = fs::temp_directory_path() /
                   ("laneshift-startup-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Settings settings = Settings::read(LANESHIFT_SOURCE_DIR "/settings.json");
    HeadlessOptions options;

    void SetUp() override {
        fs::create_directories(dir);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // when overlay reads it. It moves the window's store into the test's directory, away from
        // the path in the project's settings.
        std::ofstream(dir / "settings.json")
            << R"({"prefsPath": ")" + (dir / "window.sqlite3").string() + R"("})";
        settings.overlay(dir / "settings.json");
        options.catalogue = LANESHIFT_SOURCE_DIR "/tests/app/fixtures/catalogue.json";
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(StartUp, EveryRunGetsTheStorePageTheIdentifiersAndTheCatalogue) {
    // Expected values are read from the settings, so editing those does not break this test.
    for (RunClock clock : {RunClock::Simulated, RunClock::Window}) {
        Engine engine;
        engine.log().setQuietWarnings(true);
        setUpGame(engine, options, settings, clock);
        EXPECT_EQ(engine.storePage().address(), settings.text("storePageUrl"));
        EXPECT_EQ(engine.ads().identifiers().bannerUnit, settings.text("adBannerUnit"));
        EXPECT_EQ(engine.ads().identifiers().gameId, settings.text("adGameId"));
        EXPECT_TRUE(engine.scenes().has(1));
    }
}

TEST_F(StartUp, TheWindowKeepsTheStoreFileAndAClockSeedTheOthersMemoryAndTheirSeed) {
    struct Case {
        RunClock clock;
        std::string prefs;  // --prefs
        bool windowFile;    // the settings' store file is opened
        bool seedSaid;
    };
    const std::string own = (dir / "own.sqlite3").string();
    for (const Case& c :
         {Case{RunClock::Simulated, "", false, false}, Case{RunClock::Simulated, own, false, false},
          Case{RunClock::Window, "", true, true}, Case{RunClock::Window, own, false, true}}) {
        // Both files are removed first, so that any found below was made by this case.
        fs::remove(dir / "window.sqlite3");
        fs::remove(own);
        options.prefs = c.prefs;
        options.seed = 11;
        Engine engine;
        engine.log().setQuietWarnings(true);
        setUpGame(engine, options, settings, c.clock);
        // Something is stored before the files are looked for, in memory for the simulated run
        // without --prefs.
        engine.prefs().setInt("probe", 1);
        const std::string label = (c.clock == RunClock::Window ? "window" : "simulated") +
                                  std::string(c.prefs.empty() ? "" : " --prefs");
        // A --prefs path replaces the window's store file, it does not add to it, so the fourth
        // case expects only the own file.
        EXPECT_EQ(fs::exists(dir / "window.sqlite3"), c.windowFile) << label;
        EXPECT_EQ(fs::exists(own), !c.prefs.empty()) << label;
        EXPECT_TRUE(engine.log().warnings().empty()) << label;
        // Asserted, because lines()[0] is read next. Only the window's run has a line, the one
        // that tells its seed.
        ASSERT_EQ(engine.log().lines().size(), c.seedSaid ? 1u : 0u) << label;
        if (c.seedSaid) {
            EXPECT_EQ(engine.log().lines()[0].rfind("seed ", 0), 0u) << label;
        }
        if (c.clock == RunClock::Simulated) {
            // The first draw has to match a fresh generator with seed 11, so a draw made during
            // set-up would shift it and fail here.
            EXPECT_EQ(engine.random().range(0, 1000000), Random(11).range(0, 1000000)) << label;
        }
    }
}

TEST_F(StartUp, AStartSceneOutsideTheCatalogueEndsTheStart) {
    // The fixture catalogue holds scenes 0 and 1 only, and the message has to list them.
    options.scene = 7;
    Engine engine;
    try {
        setUpGame(engine, options, settings, RunClock::Simulated);
        ADD_FAILURE() << "started without its scene";
    } catch (const AppError& error) {
        EXPECT_STREQ(error.what(), "scene index 7 is not in the catalogue (it has 0, 1)");
    }
}

}  // namespace
}  // namespace laneshift
