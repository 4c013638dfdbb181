#pragma once

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/CommandLine.hpp"
#include "app/WindowPlacement.hpp"
#include "platform/Engine.hpp"

namespace laneshift {

class DemoAds;
class Settings;

// The game in a window: SDL2 with an OpenGL 3.3 core context, played at the target frame rate
// with mouse, touch, keys and game controllers, and sound. Closing the window sends the quit
// notice; the window's size and place are kept in the user's settings file.
class WindowRun {
public:
    // Opens the window and sets the engine up; throws AppError when there is no display or no
    // OpenGL 3.3 context.
    WindowRun(const Options& options, const Settings& settings);
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;
    ~WindowRun();

    // Plays until the game quits; throws AppError when the first scene is missing or broken.
    void play();

private:
    void openWindow();
    void setUpEngine(const Settings& settings);
    void savePlacement();
    void openLogFile();

    const Options& options_;
    WindowPlacement placement_;
    std::string fontPath_;
    std::filesystem::path userSettings_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    Engine engine_;
    DemoAds* ads_ = nullptr;  // owned by the engine's advertising
    std::FILE* logFile_ = nullptr;
};

}  // namespace laneshift
