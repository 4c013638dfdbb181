// Scenes for tests: scene text played under a chosen build index with no file written, and a
// fixture that launches the game on a catalogue as a fresh process would.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Button.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"

namespace laneshift::test {

// The real scene files, and the run's small test scene (tests/run/fixtures).
inline const char* const kGameCatalogue = LANESHIFT_SOURCE_DIR "/scenes/catalogue.json";
inline const char* const kRunCatalogue = LANESHIFT_SOURCE_DIR "/tests/run/fixtures/catalogue.json";

// Plays `text` as the scene of build index `index`, so that the rules depending on the loaded
// scene's index apply; its includes resolve against scenes/ and assets/ (an engine that has no
// catalogue yet gets one of those folders). Its creation steps run; it starts at the next frame.
inline Scene& loadText(Engine& engine, const std::string& text, int index = 0,
                       const std::string& name = "test.json") {
    if (engine.scenes().catalogue().folder.empty())
        engine.useCatalogue(Catalogue{LANESHIFT_SOURCE_DIR "/scenes", {}},
                            LANESHIFT_SOURCE_DIR "/assets");
    engine.scenes().putText(index, text, name);
    engine.scenes().start(index);
    return engine.scene();
}

// Runs `count` frames of 1/fps seconds each.
inline void runFrames(Engine& engine, int count, double fps = 60) {
    for (int i = 0; i < count; ++i) engine.frame(1.0 / fps);
}

// A scene of templates kept under an inactive "Templates" object, so that only their copies (at
// the scene root) take part, and one "Spawner" object carrying `component`.
inline std::string spawnerScene(const std::string& component, const std::string& templates) {
    return R"({"objects": [{"name": "Templates", "active": false, "children": [)" + templates +
           R"(]}, {"name": "Spawner", "components": [)" + component + "]}]}";
}

// The live objects at the scene root called `name`, in scene order: a spawner's copies.
inline std::vector<Object*> copiesNamed(Scene& scene, std::string_view name) {
    std::vector<Object*> out;
    for (Object* o = scene.root().firstChild(); o; o = o->nextSibling())
        if (o->name() == name && !o->destroyed()) out.push_back(o);
    return out;
}

// Plays scenes of a catalogue in a fresh engine on a hand-stepped clock, as a new process would.
class SceneTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine_;
    Engine& e() { return *engine_; }

    // A fresh process: class-wide values back at their start values. Set the engine up, then
    // call startScene.
    Engine& freshEngine() {
        engine_ = std::make_unique<Engine>();
        return e();
    }
    // The scene at `index` of `catalogue`, one frame in.
    void startScene(int index, const std::string& catalogue = kGameCatalogue) {
        e().useCatalogue(Catalogue::read(catalogue), LANESHIFT_SOURCE_DIR "/assets");
        e().scenes().start(index);
        frames(1);
    }
    // A fresh launch of the game with the store `prefs` kept from an earlier launch, or a fresh
    // install when empty; one frame into scene `index` of the real catalogue.
    void launch(const std::map<std::string, int>& prefs = {}, int index = 0) {
        freshEngine();
        for (const auto& [key, value] : prefs) e().prefs().setInt(key, value);
        startScene(index);
    }
    // The store as it stands, to hand to the next launch.
    std::map<std::string, int> stored() {
        return {e().prefs().all().begin(), e().prefs().all().end()};
    }

    void frames(int count) { runFrames(e(), count); }
    // Loads `index` as a behaviour would, and lets the new scene start.
    void visit(int index) {
        e().scenes().loadAsync(index);
        frames(3);
    }

    // The object at `path`; a missing one fails the test.
    Object& find(const std::string& path) {
        Object* found = e().scene().find(path);
        if (!found) throw std::runtime_error("no object at " + path);
        return *found;
    }
    bool shown(const std::string& path) { return find(path).activeInHierarchy(); }
    void press(const std::string& path) {
        Object& object = find(path);
        ASSERT_TRUE(object.activeInHierarchy()) << path << " is not on screen";
        ASSERT_TRUE(pressButton(object)) << path;
    }
    // The one active behaviour of class T in the scene.
    template <class T>
    T& the() {
        auto all = e().scene().findAll<T>();
        if (all.size() != 1) throw std::runtime_error("not one active behaviour of the class");
        return *all.front();
    }
    int pref(const std::string& key) { return e().prefs().getInt(key); }
};

}  // namespace laneshift::test
