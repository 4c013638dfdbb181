#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "run/Triggers.hpp"

namespace laneshift::test {

// Plays the run's small test scene (tests/run/fixtures) in a fresh engine, as a new process would.
class RunScene : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine_;
    Engine& e() { return *engine_; }

    // A fresh process: class-wide values back at their start values; set up the engine, then
    // call startScene.
    Engine& freshEngine() {
        engine_ = std::make_unique<Engine>();
        return e();
    }
    // The scene at `index` of the fixture catalogue, one frame in.
    void startScene(int index) {
        const std::string fixtures = LANESHIFT_SOURCE_DIR "/tests/run/fixtures";
        e().useCatalogue(Catalogue::read(fixtures + "/catalogue.json"),
                         LANESHIFT_SOURCE_DIR "/assets");
        e().scenes().start(index);
        frames(1);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) e().frame(1.0 / 60);
    }
    Object& find(const std::string& path) {
        Object* found = e().scene().find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    Triggers& triggers() { return *find("Player").get<Triggers>(); }
    bool shown(const std::string& path) { return find(path).activeInHierarchy(); }
};

}  // namespace laneshift::test
