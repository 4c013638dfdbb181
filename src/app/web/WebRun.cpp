#include "app/web/WebRun.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <epoxy/gl.h>

#include "app/AdView.hpp"
#include "app/AppError.hpp"
#include "app/AudioMixer.hpp"
#include "app/DataFolder.hpp"
#include "app/Renderer.hpp"
#include "app/ReportWriter.hpp"
#include "app/SdlInput.hpp"
#include "app/StartUp.hpp"
#include "app/WindowSize.hpp"
#include "app/web/LocalStoragePreferences.hpp"
#include "platform/DemoAds.hpp"
#include "platform/Settings.hpp"

namespace laneshift {

namespace {

// What browsers count as the user's gesture that lets a page make sound.
bool isTouch(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_FINGERDOWN ||
           event.type == SDL_KEYDOWN;
}

}  // namespace

WebRun::WebRun(const Options& options, const Settings& settings)
    : options_(options), fontPath_(settings.text("fontPath")) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw AppError(std::string("the page's canvas cannot be used: ") + SDL_GetError());
    // WebGL2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The page's style sizes the canvas (a portrait phone's whole screen, 9:16 elsewhere); SDL
    // follows it and draws at the display's pixel density.
    window_ = SDL_CreateWindow("Laneshift", 0, 0, 540, 960,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw AppError(std::string("the canvas cannot be opened: ") + SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) throw AppError(std::string("this browser offers no WebGL2: ") + SDL_GetError());
    // The page's console is its log.
    engine_.log().setFile(stdout);
    setUpGame(engine_, options_.headless, settings, RunClock::Page);
    engine_.usePreferences(LocalStoragePreferences::open(engine_.log()));
    engine_.storePage().useSystemOpener();
    auto ads = std::make_unique<DemoAds>(engine_.ads(), DemoAdSettings::from(settings));
    ads_ = ads.get();
    engine_.ads().useBackend(std::move(ads));
}

WebRun::~WebRun() {
    input_.reset();
    audio_.reset();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void WebRun::start() {
    renderer_ = std::make_unique<Renderer>(fontPath_, engine_.log());
    input_ = std::make_unique<SdlInput>(engine_);
    startFirstScene(engine_, options_.headless.scene);
    // 0: the browser's animation frame, whatever the display's rate; the pacer keeps the target.
    emscripten_set_main_loop_arg(&WebRun::animationFrame, this, 0, false);
}

void WebRun::animationFrame(void* run) {
    auto* self = static_cast<WebRun*>(run);
    self->frame(emscripten_get_now() / 1000.0);
}

void WebRun::frame(double now) {
    const auto seconds = pacer_.next(now, engine_.time().targetFrameRate());
    if (!seconds) return;
    handleEvents();
    // Created after the first touch, so the browser lets the audio context play.
    if (touched_ && !audio_)
        audio_ = std::make_unique<AudioMixer>(dataFolder() / "assets" / "sounds", engine_.log());
    engine_.frame(*seconds);
    renderer_->afterFrame(engine_);
    if (audio_) audio_->afterFrame(engine_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->draw(engine_, drawableSize(window_), {input_->pointer(), "", ads_});
    // The page's load time, for whoever watches it: milliseconds from the navigation on.
    if (!drawn_) EM_ASM({ Module.firstFrameAt = performance.now(); });
    drawn_ = true;
    if (engine_.finished()) emscripten_cancel_main_loop();
}

void WebRun::handleEvents() {
    input_->setWindowSize(windowSize(window_));
    for (SDL_Event event; SDL_PollEvent(&event);) {
        touched_ = touched_ || isTouch(event);
        if (ads_->overlay() && routeToAd(*ads_, event, windowSize(window_))) continue;
        input_->handle(event);
    }
}

std::string WebRun::report() { return ReportWriter(engine_).state().dump(); }

}  // namespace laneshift
