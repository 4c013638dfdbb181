// Settings: the defaults name every setting; later files overlay them, kind for kind.
#include "platform/Settings.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace laneshift {
namespace {

// Each test starts from a fresh folder that holds a defaults.json, writes its own overlay files
// beside it, and loses the lot in TearDown, so no test sees files another one left.
class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process: test programs of several builds may run at once.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("laneshift-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The four defaults cover the three kinds a setting can have here: two strings, a number
        // and a boolean. The error cases below lean on both the names and the kinds, so changing
        // one changes which messages they get. The comment inside the JSON makes every read of the
        // defaults also a check that comments parse.
        write("defaults.json", R"({
            // comments are allowed
            "storePageUrl": "https://example.com/a", "adGameId": "demo", "fillRate": 1,
            "testMode": true})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Replaces the file if it exists and returns its path, so a call can be nested straight in
    // overlay().
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller reads it.
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    std::filesystem::path dir;
};

TEST_F(SettingsFiles, LaterFilesOverlayEarlierOnes) {
    Settings settings = Settings::read(dir / "defaults.json");
    settings.overlay(write("user.json", R"({"storePageUrl": "https://example.com/b"})"));
    // The default for fillRate is written as the integer 1, so 0.5 also shows that whole and
    // fractional numbers count as one kind; a refusal would throw and fail the test.
    settings.overlay(write("cli.json", R"({"adGameId": "other", "fillRate": 0.5})"));
    // cli.json does not mention this name, so the value from user.json must survive the second
    // overlay.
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
        {R"({"fillRate": 1e400})",
         "bad.json: /fillRate: a number within range, but number overflow"},
        {R"({"fillRate": )" + std::string(5000, '[') + std::string(5000, ']') + "}",
         "bad.json: /fillRate/0/0"},
    };
    for (const Case& c : cases) {
        // Settings are read anew for each case, so a value that slipped in from one bad file
        // cannot hide or cause a failure in the next.
        Settings settings = Settings::read(dir / "defaults.json");
        try {
            settings.overlay(write("bad.json", c.text));
            // Reached only if overlay() did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const SettingsError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // A file that failed changes nothing.
        EXPECT_EQ(settings.text("adGameId"), "demo") << c.text;
    }
    // Missing defaults are an error, while a missing user file, in the last test below, is not
    // even a warning.
    EXPECT_THROW(Settings::read(dir / "missing.json"), SettingsError);
}

// Runs `body` in a child process that an alarm ends if it blocks; true when it returned.
bool returnsInAChild(const std::function<void()>& body) {
    // The child gets a copy of the parent's memory, so nothing it changes there, failed
    // expectations included, reaches the parent. Its exit status is the one result that comes
    // back.
    const pid_t child = fork();
    if (child == 0) {
        // SIGALRM ends the process by default, so a blocked body makes WIFEXITED false below
        // instead of hanging the test program.
        alarm(60);
        body();
        // Unlike exit(), _exit() skips the exit handlers and stdio buffers copied from the parent,
        // so buffered test output is not printed twice.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsFiles, ADamagedUserFileIsMovedAsideAndTheDefaultsStay) {
    // Two texts are broken JSON and two are well formed with a wrong kind or an unknown name; both
    // sorts count as damage.
    const std::string damaged[] = {"{\"adGameId\": ", R"({"adGameId": 3})", R"({"nope": 1})",
                                   std::string(5000, '[')};
    for (const std::string& text : damaged) {
        const auto user = write("user.json", text);
        Settings settings = Settings::read(dir / "defaults.json");
        const auto warning = settings.overlayUser(user);
        // Fatal on failure, because the lines below dereference the warning.
        ASSERT_TRUE(warning) << text;
        // rfind with position 0 can match at the very start alone, so this is a starts-with check.
        EXPECT_EQ(warning->rfind("settings file " + user.string() + ": ", 0), 0u) << *warning;
        EXPECT_NE(warning->find("; moved it to " + user.string() + ".damaged-"), std::string::npos)
            << *warning;
        EXPECT_FALSE(std::filesystem::exists(user));
        EXPECT_EQ(settings.text("adGameId"), "demo");
        // The end of the new name is not known here, so the folder is searched for the prefix. The
        // moved file must still hold the user's text unchanged, and it is removed so that the next
        // round meets just its own copy.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().starts_with("user.json.damaged-")) {
                std::ifstream in(entry.path());
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
                std::filesystem::remove(entry.path());
            }
    }
}

TEST_F(SettingsFiles, AUserFileThatIsNoRegularFileIsLeftAloneAndNeverBlocks) {
    // Opening a FIFO for reading normally waits until some process opens it for writing. None does
    // here, so a plain open would hang, which is why the read runs in a child.
    const auto fifo = dir / "fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "folder.json");
    for (const auto& user : {fifo, dir / "folder.json"}) {
        // A wrong or absent warning leaves through _exit(1), since an expectation that failed
        // inside the child would go unseen by the parent.
        EXPECT_TRUE(returnsInAChild([&] {
            Settings settings = Settings::read(dir / "defaults.json");
            const auto warning = settings.overlayUser(user);
            if (!warning ||
                warning->find("not a regular file); it is left alone") == std::string::npos)
                _exit(1);
        })) << user;
        EXPECT_TRUE(std::filesystem::exists(user));
    }
    Settings settings = Settings::read(dir / "defaults.json");
    EXPECT_FALSE(settings.overlayUser(dir / "missing.json")) << "no file is no warning";
    // A sound file at the same call is applied, which shows that overlayUser does more than
    // refuse.
    settings.overlayUser(write("user.json", R"({"adGameId": "mine"})"));
    EXPECT_EQ(settings.text("adGameId"), "mine");
}

}  // namespace
}  // namespace laneshift
