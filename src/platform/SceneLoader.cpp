/*
 * Turns build indices into running scenes: an index is parsed into a description, built into a
 * Scene and handed to the engine. start does this at once and lets errors through, while load and
 * loadAsync only record a request that endOfFrame carries out. There a failed parse or build
 * becomes a warning, and because swapTo runs only after a successful build, index_, history_ and
 * the engine's scene are then left as they were.
 */
#include "platform/SceneLoader.hpp"

#include <fstream>
#include <sstream>

#include "platform/Engine.hpp"
#include "platform/SceneBuilder.hpp"

namespace laneshift {

Catalogue Catalogue::read(const std::filesystem::path& file) {
    const SourcePlace place{file.filename().string(), ""};
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(place, "a readable catalogue at " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    const Json json = parseJsonText(text.str(), place);
    if (!json.is_object()) throw SceneError(place, "an object of build indices to scene files");
    Catalogue catalogue;
    catalogue.folder = file.parent_path();
    for (const auto& [key, value] : json.items()) {
        const SourcePlace here{place.file, "/" + key};
        std::size_t used = 0;
        // Stays -1 when stoi throws, so the check below refuses the key. A partly numeric key
        // fails on length: "12a" gives index 12 but used 2 of 3 characters.
        int index = -1;
        try {
            index = std::stoi(key, &used);
        } catch (const std::exception&) {
        }
        if (used != key.size() || index < 0) throw SceneError(here, "a build index (0, 1, ...)");
        if (!value.is_string()) throw SceneError(here, "a scene file name");
        catalogue.files[index] = value.get<std::string>();
    }
    return catalogue;
}

namespace {

// Without threads (the browser) the file is read and parsed at the swap, which still comes at
// the end of a later frame than the request.
#ifdef LANESHIFT_NO_THREADS
constexpr auto kLoadPolicy = std::launch::deferred;
#else
constexpr auto kLoadPolicy = std::launch::async;
#endif

}  // namespace

SceneLoader::SceneLoader(Engine& engine, Catalogue catalogue, std::filesystem::path assets)
    : engine_(engine),
      catalogue_(std::move(catalogue)),
      parser_({catalogue_.folder, assets}),
      reuse_(parser_) {}

SceneLoader::~SceneLoader() {
    // The work captures this and reads members, so it must end before they are destroyed. A
    // deferred load has not run yet, and wait() runs it here.
    if (async_) async_->result.wait();
}

void SceneLoader::putText(int index, std::string text, std::string name) {
    texts_[index] = {std::move(text), std::move(name)};
}

std::shared_ptr<const SceneDesc> SceneLoader::parse(int index) const {
    // Text given by putText hides a catalogue file of the same index.
    if (auto text = texts_.find(index); text != texts_.end())
        return reuse_.parse(text->second.text, text->second.name);
    auto it = catalogue_.files.find(index);
    if (it == catalogue_.files.end())
        throw SceneError({"catalogue", ""}, "a scene at build index " + std::to_string(index));
    return reuse_.parse(parser_.readFile(it->second), it->second);
}

void SceneLoader::start(int index) { swapTo(index, SceneBuilder::build(engine_, parse(index))); }

// A second call before the frame end replaces the first, so only the last index is loaded.
void SceneLoader::load(int index) { pending_ = index; }

void SceneLoader::loadAsync(int index) {
    if (async_) return;  // one load at a time; the first request wins
    // The thread only reads files; errors are reported on the main thread at the swap.
    auto work = [this, index] {
        try {
            return Parsed{parse(index), ""};
        } catch (const std::exception& error) {
            return Parsed{nullptr, failure(index, error)};
        }
    };
    async_ = AsyncLoad{index, engine_.time().frame(), std::async(kLoadPolicy, work)};
}

void SceneLoader::endOfFrame(std::int64_t frame) {
    if (pending_) {
        const int index = *pending_;
        // Cleared before the build, so a load requested while the scene is being built is kept for
        // the next frame end.
        pending_.reset();
        if (auto scene = buildOrWarn(index, nullptr)) swapTo(index, std::move(scene));
        return;
    }
    // A request made in frame 10 is taken at the end of frame 11 at the earliest.
    if (!async_ || frame <= async_->requestedAt) return;
    // Deterministic loading skips this poll and blocks in get() below. A deferred future reports
    // deferred, not timeout, so it passes and is parsed in get().
    if (!deterministic_ &&
        async_->result.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return;
    const int index = async_->index;
    auto result = std::move(async_->result);
    async_.reset();
    Parsed parsed = result.get();
    if (!parsed.desc) return warnStays(parsed.error);
    if (auto scene = buildOrWarn(index, std::move(parsed.desc))) swapTo(index, std::move(scene));
}

std::unique_ptr<Scene> SceneLoader::buildOrWarn(int index, std::shared_ptr<const SceneDesc> desc) {
    try {
        // Parsing inside the try makes a missing or broken file a warning too.
        return SceneBuilder::build(engine_, desc ? std::move(desc) : parse(index));
    } catch (const std::exception& error) {
        warnStays(failure(index, error));
        return nullptr;
    }
}

void SceneLoader::swapTo(int index, std::unique_ptr<Scene> scene) {
    // Set before setScene, so code run by the swap already sees the new index.
    index_ = index;
    history_.push_back(index);
    engine_.setScene(std::move(scene));
}

std::string SceneLoader::failure(int index, const std::exception& error) const {
    if (dynamic_cast<const SceneError*>(&error)) return error.what();
    // Not a mistake the parser knows: still said against the file.
    std::string file = "catalogue";
    if (const auto text = texts_.find(index); text != texts_.end())
        file = text->second.name;
    else if (const auto it = catalogue_.files.find(index); it != catalogue_.files.end())
        file = it->second;
    return SceneError({file, ""}, error.what()).what();
}

void SceneLoader::warnStays(const std::string& failure) {
    engine_.log().warn("scene", failure + "; the current scene stays");
}

}  // namespace laneshift
