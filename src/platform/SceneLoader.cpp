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

SceneLoader::SceneLoader(Engine& engine, Catalogue catalogue, std::filesystem::path assets)
    : engine_(engine), catalogue_(std::move(catalogue)), parser_({catalogue_.folder, assets}) {}

SceneLoader::~SceneLoader() {
    if (async_) async_->result.wait();
}

void SceneLoader::putText(int index, std::string text, std::string name) {
    texts_[index] = {std::move(text), std::move(name)};
}

std::shared_ptr<const SceneDesc> SceneLoader::parse(int index) const {
    if (auto text = texts_.find(index); text != texts_.end())
        return std::make_shared<const SceneDesc>(
            parser_.parseText(text->second.text, text->second.name));
    auto it = catalogue_.files.find(index);
    if (it == catalogue_.files.end())
        throw SceneError({"catalogue", ""}, "a scene at build index " + std::to_string(index));
    return std::make_shared<const SceneDesc>(parser_.parseFile(it->second));
}

void SceneLoader::start(int index) { swapTo(index, parse(index)); }

void SceneLoader::load(int index) { pending_ = index; }

void SceneLoader::loadAsync(int index) {
    if (async_) return;  // one load at a time; the first request wins
    // The thread only reads files; errors are reported on the main thread at the swap.
    auto work = [this, index] {
        try {
            return Parsed{parse(index), ""};
        } catch (const SceneError& error) {
            return Parsed{nullptr, error.what()};
        }
    };
    async_ = AsyncLoad{index, engine_.time().frame(), std::async(std::launch::async, work)};
}

void SceneLoader::endOfFrame(std::int64_t frame) {
    if (pending_) {
        const int index = *pending_;
        pending_.reset();
        try {
            swapTo(index, parse(index));
        } catch (const SceneError& error) {
            engine_.log().warn("scene", std::string(error.what()) + "; the current scene stays");
        }
        return;
    }
    if (!async_ || frame <= async_->requestedAt) return;
    if (!deterministic_ &&
        async_->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    Parsed parsed = async_->result.get();
    const int index = async_->index;
    async_.reset();
    if (!parsed.desc) {
        engine_.log().warn("scene", parsed.error + "; the current scene stays");
        return;
    }
    try {
        swapTo(index, std::move(parsed.desc));
    } catch (const SceneError& error) {
        engine_.log().warn("scene", std::string(error.what()) + "; the current scene stays");
    }
}

void SceneLoader::swapTo(int index, std::shared_ptr<const SceneDesc> desc) {
    auto scene = SceneBuilder::build(engine_, std::move(desc));
    index_ = index;
    history_.push_back(index);
    engine_.setScene(std::move(scene));
}

}  // namespace laneshift
