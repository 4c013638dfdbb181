#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.hpp"
#include "app/FramePacer.hpp"
#include "platform/Engine.hpp"

struct SDL_Window;

namespace laneshift {

class AudioMixer;
class DemoAds;
class Renderer;
class SdlInput;
class Settings;

// The game in the browser's page: SDL2 on the page's canvas with a WebGL2 context, played on the
// browser's animation frames at the target frame rate, with touch (the first finger), mouse and
// keys. Sound starts with the player's first touch, as browsers require; until then the game runs
// silent. Progress is kept in the browser's local storage.
class WebRun {
public:
    // Opens the canvas's context and sets the engine up; throws AppError without WebGL2.
    WebRun(const Options& options, const Settings& settings);
    WebRun(const WebRun&) = delete;
    WebRun& operator=(const WebRun&) = delete;
    ~WebRun();

    // Starts the first scene and hands the frames to the browser; returns at once.
    void start();
    // The headless report of the game as it stands, for the page's tests.
    std::string report();

private:
    static void animationFrame(void* run);
    void frame(double now);
    void handleEvents();

    const Options& options_;
    std::string fontPath_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Engine engine_;
    DemoAds* ads_ = nullptr;  // owned by the engine's advertising
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<AudioMixer> audio_;  // from the first touch on
    bool touched_ = false;
    bool drawn_ = false;
    FramePacer pacer_;
};

}  // namespace laneshift
