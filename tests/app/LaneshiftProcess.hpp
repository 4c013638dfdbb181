// Runs the real laneshift executable on a data folder of its own.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace laneshift::test {

// What one run of the executable gave.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;

    nlohmann::json report() const { return nlohmann::json::parse(out); }
};

// A scratch data folder (scenes/, assets/, settings.json) that the executable is pointed at, with
// the user's config folder inside it so that nothing outside leaks in.
class LaneshiftProcess : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "laneshift-XXXXXX");
        dir = mkdtemp(pattern.data());
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "assets");
        std::filesystem::copy_file(LANESHIFT_SOURCE_DIR "/settings.json", dir / "settings.json");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A small catalogue: 0 a menu whose button opens 1, 1 a box falling onto a floor, 2 a
    // broken file, 3 a file that does not exist.
    void writeScenes() const {
        write("scenes/catalogue.json",
              R"({"0": "menu.json", "1": "fall.json", "2": "broken.json", "3": "gone.json"})");
        write("scenes/menu.json", R"({"name": "Menu", "objects": [
            {"name": "Go", "components": [
                {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "offsetMin": [100, 100], "offsetMax": [300, 200]},
                {"type": "SceneLink", "index": 1},
                {"type": "Button", "target": "Go", "method": "open"}]},
            {"name": "Label", "components": [{"type": "UiRect"}, {"type": "Text", "text": "Go"}]}
        ]})");
        write("scenes/fall.json", R"({"name": "Fall", "objects": [
            {"name": "Box", "position": [0, 3, 0], "components": [
                {"type": "BoxCollider"}, {"type": "RigidBody"}, {"type": "SceneLink", "index": 0}]},
            {"name": "Floor", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
            {"name": "Holder", "components": [{"type": "SceneLink", "index": 1}]}
        ]})");
        write("scenes/broken.json",
              R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    }

    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    std::string read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs laneshift with `args` in the scratch folder.
    Outcome run(const std::vector<std::string>& args) const {
        const pid_t child = fork();
        if (child == 0) exec(args);
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(".out"), read(".err")};
    }

    // Runs laneshift with `args` for `seconds`, then stops it as closing its window does: SDL
    // turns SIGTERM into its quit event.
    Outcome runThenClose(const std::vector<std::string>& args, double seconds) const {
        const pid_t child = fork();
        if (child == 0) exec(args);
        usleep(static_cast<useconds_t>(seconds * 1e6));
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(".out"), read(".err")};
    }

    std::filesystem::path dir;

private:
    [[noreturn]] void exec(const std::vector<std::string>& args) const {
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("LANESHIFT_DATA_DIR", dir.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
        dup2(open(".out", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(".err", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        std::vector<char*> argv{const_cast<char*>(LANESHIFT_BINARY)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(LANESHIFT_BINARY, argv.data());
        _exit(127);
    }
};

}  // namespace laneshift::test
