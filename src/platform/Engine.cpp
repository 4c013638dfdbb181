#include "platform/Engine.hpp"

#include "platform/Statics.hpp"

namespace laneshift {

Engine::Engine(std::unique_ptr<Preferences> prefs)
    : prefs_(prefs ? std::move(prefs) : std::make_unique<MemoryPreferences>()),
      scene_(std::make_unique<Scene>(*this)),
      scenes_(std::make_unique<SceneLoader>(*this, Catalogue{}, "")) {
    resetStatics();
}

void Engine::useCatalogue(Catalogue catalogue, std::filesystem::path assets) {
    scenes_ = std::make_unique<SceneLoader>(*this, std::move(catalogue), std::move(assets));
}

Engine::~Engine() { scene_->unload(); }

void Engine::setScene(std::unique_ptr<Scene> scene) {
    scene_->unload();
    ads_.sceneEnded();
    scheduler_.clear();
    scene_ = std::move(scene);
    scene_->awaken();
}

// The frame, in this order:
//   1. deliver the advertising services' events and result callbacks that arrived since the
//      last frame (the unscaled timers of the services first, then what is due);
//   2. start the components created since the last frame (onStart);
//   3. physics: while game time holds a fixed step, onPhysicsStep, forces, one world step, then
//      contact and trigger events;
//   4. input: this frame's pointer and key changes; a press on a button belongs to the button,
//      otherwise a release calls the scene's pointer-release binding; then the key bindings;
//   5. onFrame of every active, started component, in scene order;
//   6. routines and delayed calls that have come due;
//   7. animation;
//   8. end of frame: destroy what was destroyed, swap in a pending scene, or quit.
void Engine::frame(double unscaledSeconds) {
    time_.beginFrame(unscaledSeconds);
    timers_.run(time_.unscaledTime());
    ads_.deliver(time_.frame());
    scene_->startPending();
    stepPhysics();
    handleInput();
    scene_->forEachFrame();
    scheduler_.run(time_.gameTime(), [this](Handle h) { return components_.get(h); });
    scene_->animate();
    endFrame();
}

void Engine::stepPhysics() {
    while (time_.physicsStepDue()) {
        scene_->forEachPhysicsStep();
        physics_.step();
        time_.completePhysicsStep();
    }
}

void Engine::handleInput() {
    if (inputFeed_) inputFeed_();
    input_.beginFrame();
    buttons_.route(input_, *scene_);
    if (input_.pointerReleased() && scene_->pointerRelease) scene_->pointerRelease->invoke(*this);
    scene_->keyBindings.press(input_, *scene_);
}

void Engine::endFrame() {
    scene_->destroyPending();
    scenes_->endOfFrame(time_.frame());
    if (quitRequested_ && !finished_) {
        scene_->quit();
        finished_ = true;
    }
}

}  // namespace laneshift
