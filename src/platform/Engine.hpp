#pragma once

#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "platform/Advertising.hpp"
#include "platform/ButtonRouter.hpp"
#include "platform/Handle.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/PhysicsWorld.hpp"
#include "platform/Playback.hpp"
#include "platform/Preferences.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneLoader.hpp"
#include "platform/Scheduler.hpp"
#include "platform/StorePage.hpp"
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
    // The app's store page, opened by the rating prompt.
    StorePage& storePage() { return storePage_; }
    Preferences& prefs() { return *prefs_; }
    // Replaces the store, before the first scene (a store opened with this engine's log).
    void usePreferences(std::unique_ptr<Preferences> prefs) { prefs_ = std::move(prefs); }
    Scheduler& scheduler() { return scheduler_; }
    UnscaledTimers& timers() { return timers_; }
    // Every sound and particle effect played so far, across scenes.
    Playback& playback() { return playback_; }
    // The Bullet world of the bodies and colliders of active objects.
    PhysicsWorld& physics() { return physics_; }
    // The two advertising services, what answers them, and the record of their calls.
    Advertising& ads() { return ads_; }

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
    // Called at the start of every input phase, before this frame's input takes effect: input
    // scripts and the bot feed the input state from here, so their events land in their frame.
    void setInputFeed(std::function<void()> feed) { inputFeed_ = std::move(feed); }

    // Components by handle: nullptr once destroyed.
    Component* component(Handle handle) const { return components_.get(handle); }
    Handle track(Component& component) { return components_.add(&component); }
    void untrack(Handle handle) { components_.remove(handle); }

private:
    void stepPhysics();
    void handleInput();
    void endFrame();

    Time time_;
    Input input_;
    Log log_;
    Random random_;
    StorePage storePage_{log_};
    std::unique_ptr<Preferences> prefs_;
    Scheduler scheduler_;
    UnscaledTimers timers_;
    Playback playback_;
    ButtonRouter buttons_;
    SlotPool<Component> components_;
    PhysicsWorld physics_{log_};
    Advertising ads_{*this};
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneLoader> scenes_;
    std::function<void()> inputFeed_;
    bool quitRequested_ = false;
    bool finished_ = false;
};

}  // namespace laneshift
