#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ParseReuse.hpp"
#include "platform/SceneDesc.hpp"
#include "platform/SceneParser.hpp"

namespace laneshift {

class Engine;
class Scene;

// Build indices to scene files, read from a catalogue file: {"0": "menu.json", "1": ...}.
struct Catalogue {
    std::filesystem::path folder;  // scene files resolve against it (and the assets folder)
    std::map<int, std::string> files;

    // Reads a catalogue; throws SceneError when it is missing or malformed.
    static Catalogue read(const std::filesystem::path& file);
};

// Loads scenes by build index: synchronously (the swap at the end of the frame) or
// asynchronously (read and parsed on another thread; the old scene runs until the swap, which
// happens on the main thread at a frame end). Deterministic loading swaps an asynchronous load
// at the end of the frame after the request, however fast the thread was.
class SceneLoader {
public:
    SceneLoader(Engine& engine, Catalogue catalogue, std::filesystem::path assets);
    ~SceneLoader();

    // The index of the loaded scene (-1 before the first).
    int index() const { return index_; }
    // Every index loaded, in order, the first scene included.
    const std::vector<int>& history() const { return history_; }
    const Catalogue& catalogue() const { return catalogue_; }
    bool has(int index) const {
        return catalogue_.files.count(index) != 0 || texts_.count(index) != 0;
    }
    // Puts scene text under `index` in place of a file, so that tests need none: every load of
    // `index` parses it (`name` is its file name in messages; includes resolve as for files).
    void putText(int index, std::string text, std::string name = "test.json");

    // Loads the first scene now (creation steps run; it starts at the next frame). Throws
    // SceneError for a missing or broken file.
    void start(int index);
    // Requests a load; the current scene stays if the file turns out missing or broken (an
    // engine warning says why).
    void load(int index);
    void loadAsync(int index);
    void setDeterministic(bool deterministic) { deterministic_ = deterministic; }

    // Reads the file of `index` and parses it, or takes the last description again for the same
    // bytes; throws SceneError.
    std::shared_ptr<const SceneDesc> parse(int index) const;

    // The end of the frame: performs a pending load or a finished asynchronous one.
    void endOfFrame(std::int64_t frame);

private:
    // The scene of `index`, built from `desc` or, when it is null, from the file read now; null
    // with a warning when the file is broken.
    std::unique_ptr<Scene> buildOrWarn(int index, std::shared_ptr<const SceneDesc> desc);
    void swapTo(int index, std::unique_ptr<Scene> scene);
    // A failed load's text, naming the file even for a failure that is not a SceneError.
    std::string failure(int index, const std::exception& error) const;
    void warnStays(const std::string& failure);

    Engine& engine_;
    Catalogue catalogue_;
    SceneParser parser_;
    mutable ParseReuse reuse_;
    struct Text {
        std::string text;
        std::string name;
    };
    std::map<int, Text> texts_;
    int index_ = -1;
    std::vector<int> history_;
    std::optional<int> pending_;
    struct Parsed {
        std::shared_ptr<const SceneDesc> desc;
        std::string error;
    };
    struct AsyncLoad {
        int index;
        std::int64_t requestedAt;
        std::future<Parsed> result;
    };
    std::optional<AsyncLoad> async_;
    bool deterministic_ = true;
};

}  // namespace laneshift
