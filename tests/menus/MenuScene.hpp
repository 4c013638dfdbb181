// The real scene files under the real catalogue, played on a hand-stepped clock.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"

namespace laneshift::test {

class MenuScene : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine_;
    Engine& e() { return *engine_; }

    void SetUp() override { launch(); }

    // A fresh launch of the app (class-wide values back at their start) with the store `prefs`
    // kept from an earlier launch, or a fresh install when empty; one frame into scene `index`.
    void launch(const std::map<std::string, int>& prefs = {}, int index = 0) {
        engine_ = std::make_unique<Engine>();
        for (const auto& [key, value] : prefs) e().prefs().setInt(key, value);
        e().useCatalogue(Catalogue::read(LANESHIFT_SOURCE_DIR "/scenes/catalogue.json"),
                         LANESHIFT_SOURCE_DIR "/assets");
        e().scenes().setDeterministic(true);
        e().scenes().start(index);
        frames(1);
    }
    // The store as it stands, to hand to the next launch.
    std::map<std::string, int> stored() {
        return {e().prefs().all().begin(), e().prefs().all().end()};
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) e().frame(1.0 / 60);
    }
    // Loads `index` as a behaviour would, and lets the new scene start.
    void visit(int index) {
        e().scenes().loadAsync(index);
        frames(3);
    }

    Object* find(const std::string& path) { return e().scene().find(path); }
    bool shown(const std::string& path) {
        Object* object = find(path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->activeInHierarchy();
    }
    void press(const std::string& path) {
        Object* object = find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path << " is not on screen";
        ASSERT_TRUE(pressButton(*object)) << path;
    }
    template <class T>
    T& the() {
        auto all = e().scene().findAll<T>();
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }
    int pref(const std::string& key) { return e().prefs().getInt(key); }
};

}  // namespace laneshift::test
