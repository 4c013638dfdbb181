// Scene text through the parser and the builder: a SceneError is the only way to refuse it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneBuilder.hpp"
#include "platform/SceneParser.hpp"

using namespace laneshift;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Includes resolve against the real scenes, as the game's do.
    static const SceneParser parser(
        {LANESHIFT_SOURCE_DIR "/scenes", LANESHIFT_SOURCE_DIR "/assets"});
    static Engine engine;
    try {
        auto desc = std::make_shared<const SceneDesc>(
            parser.parseText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json"));
        SceneBuilder::build(engine, desc);
    } catch (const SceneError&) {
    }
    return 0;
}
