#pragma once

#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "platform/Handle.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Preferences.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneLoader.hpp"
#include "platform/Scheduler.hpp"
#include "platform/Time.hpp"
#include "platform/UnscaledTimers.hpp"

namespace laneshift {

// The engine: the current scene, the clocks, input, the services behaviours use, and the frame.
// Building one puts every class-wide value back to its value at process start.
class Engine {
public:
    explicit Engine(std::unique_ptr<Preferences> prefs = nullptr);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Time& time() { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Preferences& prefs() { return *prefs_; }
    Scheduler& scheduler() { return scheduler_; }
    UnscaledTimers& timers() { return timers_; }

    // The scene being played.
    Scene& scene() { return *scene_; }
    // Replaces the scene at once: the old one is unloaded (onDestroy), the new one's creation
    // steps run, and it starts at the next frame. For loaders and tests, outside the frame.
    void setScene(std::unique_ptr<Scene> scene);

    // Scenes by build index, from `catalogue`; scene files may also name files in `assets`.
    void useCatalogue(Catalogue catalogue, std::filesystem::path assets);
    SceneLoader& scenes() { return *scenes_; }

    // One frame of `unscaledSeconds`, all eight phases.
    void frame(double unscaledSeconds);
    // The application quits at the end of this frame.
    void quit() { quitRequested_ = true; }
    bool quitting() const { return quitRequested_; }
    bool finished() const { return finished_; }

    // Components by handle: nullptr once destroyed.
    Component* component(Handle handle) const { return components_.get(handle); }
    Handle track(Component& component) { return components_.add(&component); }
    void untrack(Handle handle) { components_.remove(handle); }

private:
    void startPending();
    void stepPhysics();
    void handleInput();
    void endFrame();

    Time time_;
    Input input_;
    Log log_;
    Random random_;
    std::unique_ptr<Preferences> prefs_;
    Scheduler scheduler_;
    UnscaledTimers timers_;
    SlotPool<Component> components_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneLoader> scenes_;
    bool quitRequested_ = false;
    bool finished_ = false;
};

}  // namespace laneshift
