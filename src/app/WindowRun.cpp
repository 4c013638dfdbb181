/*
 * Plays the game in an SDL window with an OpenGL 3.3 core context. The constructor opens the
 * window, then sets up the log file, the game and the demo advertisements; play() loops until the
 * engine is finished, and the destructor takes the window down. Each turn of the loop asks the
 * frame clock for its time, hands out the events, steps the engine, lets renderer and audio
 * follow, then draws and swaps. Window sizes and places are kept in screen points, while drawing
 * uses the drawable's own size, which can be larger on a dense display.
 */
#include "app/WindowRun.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "app/AdView.hpp"
#include "app/AppError.hpp"
#include "app/AudioMixer.hpp"
#include "app/DataFolder.hpp"
#include "app/FrameClock.hpp"
#include "app/Renderer.hpp"
#include "app/SdlInput.hpp"
#include "app/StartUp.hpp"
#include "app/WindowSize.hpp"
#include "platform/DemoAds.hpp"
#include "platform/Settings.hpp"

namespace laneshift {

namespace {

// The machine's clock, sleep and display, for the frame clock.
class SdlMachine final : public FrameMachine {
public:
    explicit SdlMachine(SDL_Window* window) : window_(window) {}

    double now() override {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }
    // A time 16 ms ahead is slept for 14.5 ms and yielded through for the rest; a time already
    // past returns at once.
    void sleepUntil(double time) override {
        // The system's sleep overshoots by up to a millisecond or so; the rest is a yielding wait.
        const double coarse = time - now() - 0.0015;
        if (coarse > 0) std::this_thread::sleep_for(std::chrono::duration<double>(coarse));
        while (now() < time) std::this_thread::yield();
    }
    int refreshRate() override {
        SDL_DisplayMode mode;
        // The result is 0 when the call fails, and also when SDL itself does not know the rate.
        return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
    }
    // The swap interval belongs to the current OpenGL context, so one has to exist by now. False
    // means that the driver refused the interval.
    bool setSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }

private:
    SDL_Window* window_;
};

// Frames a second and frame time over the last half second, for the debug overlay.
class FrameMeter {
public:
    void add(double seconds, double workSeconds) {
        elapsed_ += seconds;
        work_ += workSeconds;
        ++frames_;
        // The averages change only once half a second has gathered, so the figures stay readable;
        // until the first time they show 0. With 30 frames in 0.5 s and 0.12 s of work, the text
        // reads 60 fps and 4 ms.
        if (elapsed_ < 0.5) return;
        fps_ = frames_ / elapsed_;
        workMs_ = 1000 * work_ / frames_;
        elapsed_ = work_ = 0;
        frames_ = 0;
    }
    std::string text(const RenderStats& stats, int target) const {
        char out[160];
        std::snprintf(out, sizeof out,
                      "%.1f fps (target %d)\nframe time %.2f ms\ndraw calls %d\nobjects %d", fps_,
                      target, workMs_, stats.drawCalls, stats.objects);
        return out;
    }

private:
    double elapsed_ = 0, work_ = 0, fps_ = 0, workMs_ = 0;
    int frames_ = 0;
};

// Every display's area less its panels and docks.
std::vector<ScreenRect> usableDisplays() {
    std::vector<ScreenRect> displays;
    // On an error the count is negative and the loop does not run. A display whose bounds cannot
    // be read is skipped, and an empty list makes fitTo() leave the placement as it is.
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect area;
        if (SDL_GetDisplayUsableBounds(i, &area) == 0)
            displays.push_back({area.x, area.y, area.w, area.h});
    }
    return displays;
}

}  // namespace

WindowRun::WindowRun(const Options& options, const Settings& settings)
    : options_(options),
      placement_(WindowPlacement::from(settings)),
      fontPath_(settings.text("fontPath")),
      userSettings_(Settings::userFile()) {
    // The window comes first: with no display, openWindow() throws before a log file is made or
    // the game is set up.
    openWindow();
    setUpEngine(settings);
}

WindowRun::~WindowRun() {
    // The log lets go of the file before it is closed, so that a later message cannot be written
    // to a closed stream. After that the context goes before its window, and both before SDL
    // itself.
    engine_.log().setFile(nullptr);
    if (logFile_) std::fclose(logFile_);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void WindowRun::openWindow() {
    const auto noDisplay = [](const std::string& why) {
        return AppError("no display for the window (" + why +
                        "); `laneshift --headless` and `--screenshot` play without one");
    };
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) throw noDisplay(SDL_GetError());
    // SDL falls back to drawing nowhere; a window nobody sees is only wanted when asked for.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" &&
        !std::getenv("SDL_VIDEODRIVER"))
        throw noDisplay("only the offscreen driver is there");
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The displays can be asked for only after SDL_Init, and the placement has to be fitted before
    // the window is created from it.
    if (const auto changed = placement_.fitTo(usableDisplays()))
        engine_.log().warn("window", *changed);
    const auto place = [](int at) {
        // kCentred is -1, which SDL would take for a real coordinate, so it is swapped for SDL's
        // own marker.
        return at == WindowPlacement::kCentred ? SDL_WINDOWPOS_CENTERED : at;
    };
    window_ = SDL_CreateWindow("Laneshift", place(placement_.x), place(placement_.y),
                               placement_.width, placement_.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw AppError(std::string("the window cannot be opened: ") + SDL_GetError());
    // Creating the context also makes it current on this thread, which the OpenGL calls made from
    // play() rely on.
    context_ = SDL_GL_CreateContext(window_);
    if (!context_)
        throw AppError(std::string("no OpenGL 3.3 core context for the window: ") + SDL_GetError());
}

// The game's log goes to $XDG_STATE_HOME/laneshift/log.txt (~/.local/state when unset), a
// fresh file each launch.
void WindowRun::openLogFile() {
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_STATE_HOME is passed over in favour of HOME. With neither usable the path
    // stays empty, and the game runs without a log file.
    std::filesystem::path folder = stateHome && stateHome[0] == '/'
                                       ? std::filesystem::path(stateHome)
                                   : home && home[0] ? std::filesystem::path(home) / ".local/state"
                                                     : std::filesystem::path();
    if (folder.empty()) return;
    folder /= "laneshift";
    std::error_code error;
    // The error is not looked at here: if the folder is missing, the fopen below fails and gives
    // the warning.
    std::filesystem::create_directories(folder, error);
    // "e": close on exec, so that no program the game starts holds the log open.
    logFile_ = std::fopen((folder / "log.txt").c_str(), "we");
    if (!logFile_) {
        engine_.log().warn("log", "the game's log cannot be written under " + folder.string());
        return;
    }
    // With line buffering each finished line is handed to the system at once, so a crash loses at
    // most an unfinished one. The call has to come before anything is written to the stream.
    std::setvbuf(logFile_, nullptr, _IOLBF, 0);
    engine_.log().setFile(logFile_);
}

void WindowRun::setUpEngine(const Settings& settings) {
    // The log file is opened first, so that messages from the rest of the set-up reach it.
    openLogFile();
    setUpGame(engine_, options_.headless, settings, RunClock::Window);
    engine_.storePage().useSystemOpener();
    auto ads = std::make_unique<DemoAds>(engine_.ads(), DemoAdSettings::from(settings));
    // The pointer is taken before the move empties `ads`. The engine's side owns the backend from
    // then on; ads_ only looks at it and must not be deleted here.
    ads_ = ads.get();
    engine_.ads().useBackend(std::move(ads));
}

void WindowRun::play() {
    // These locals end when play() returns or throws, while the destructor deletes the context
    // later, so their clean-up still has a context. The machine is declared before the clock that
    // refers to it, and so outlives it.
    Renderer renderer(fontPath_, engine_.log());
    AudioMixer audio(dataFolder() / "assets" / "sounds", engine_.log());
    SdlInput input(engine_);
    SdlMachine machine(window_);
    FrameClock clock(machine);
    FrameMeter meter;
    bool overlay = false;
    startFirstScene(engine_, options_.headless.scene);
    while (!engine_.finished()) {
        const double seconds = clock.next(engine_.time().targetFrameRate());
        // The work is timed from after clock.next(), so the time spent in there does not count
        // towards it.
        const double workStart = machine.now();
        input.setWindowSize(windowSize(window_));
        for (SDL_Event event; SDL_PollEvent(&event);) {
            // An advertisement on screen takes every press.
            if (ads_->overlay() && routeToAd(*ads_, event, windowSize(window_))) continue;
            // An event gets here only when no advertisement is up or routeToAd() did not take it.
            switch (input.handle(event)) {
                case SdlInput::Action::Quit:
                    // The loop does not break here: the remaining events and the rest of this
                    // frame still run before finished() is asked again.
                    engine_.quit();
                    break;
                case SdlInput::Action::ToggleOverlay:
                    overlay = !overlay;
                    break;
                case SdlInput::Action::FocusLost:
                    audio.setPaused(true);
                    break;
                case SdlInput::Action::FocusGained:
                    audio.setPaused(false);
                    break;
                case SdlInput::Action::None:
                    break;
            }
        }
        // The events are handled before the step and the picture is drawn after it, so a press can
        // show in the same frame.
        engine_.frame(seconds);
        renderer.afterFrame(engine_);
        audio.afterFrame(engine_);
        // Framebuffer 0 is the window's own, whatever was bound before.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The figures are fetched before the draw below, so they describe earlier frames.
        const std::string lines =
            overlay ? meter.text(renderer.stats(), engine_.time().targetFrameRate()) : "";
        renderer.draw(engine_, drawableSize(window_), {input.pointer(), lines, ads_});
        // The work is added before the swap, which may wait for the display and would otherwise
        // make the frame time look longer.
        meter.add(seconds, machine.now() - workStart);
        SDL_GL_SwapWindow(window_);
    }
    // The window still has to be open at this point, as its size and position are read from it.
    savePlacement();
}

void WindowRun::savePlacement() {
    const glm::ivec2 size = windowSize(window_);
    // The actual position replaces kCentred, so a window that was centred at this launch is saved
    // with real coordinates.
    SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
    placement_.width = size.x;
    placement_.height = size.y;
    // A failed save costs only a warning, and the game still ends normally.
    if (auto problem = placement_.save(userSettings_))
        engine_.log().warn("settings", "the window's place is not kept in " +
                                           userSettings_.string() + ": " + *problem);
}

}  // namespace laneshift
