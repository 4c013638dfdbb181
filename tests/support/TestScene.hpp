#pragma once

#include <memory>
#include <string>

#include "platform/Engine.hpp"
#include "platform/SceneBuilder.hpp"
#include "platform/SceneParser.hpp"

namespace laneshift::test {

// Loads scene text straight into `engine` (its creation steps run; it starts at the next frame).
inline Scene& loadText(Engine& engine, const std::string& text,
                       const std::string& name = "test.json") {
    SceneParser parser({LANESHIFT_SOURCE_DIR "/scenes", LANESHIFT_SOURCE_DIR "/assets"});
    auto desc = std::make_shared<SceneDesc>(parser.parseText(text, name));
    engine.setScene(SceneBuilder::build(engine, desc));
    return engine.scene();
}

// Runs `count` frames of 1/fps seconds each.
inline void runFrames(Engine& engine, int count, double fps = 60) {
    for (int i = 0; i < count; ++i) engine.frame(1.0 / fps);
}

}  // namespace laneshift::test
