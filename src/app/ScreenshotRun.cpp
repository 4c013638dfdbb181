/*
 * Plays a headless run to its end, draws the final state once into a framebuffer and saves the
 * pixels as a PNG. The renderer also follows each frame through the after-frame hook, which has to
 * be set before the run plays.
 */
#include "app/ScreenshotRun.hpp"

#include <stb_image_write.h>

#include "app/AppError.hpp"
#include "app/EglContext.hpp"
#include "app/Framebuffer.hpp"
#include "app/HeadlessRun.hpp"
#include "app/Renderer.hpp"

namespace laneshift {

// Both arguments are kept as references, so they must outlive this object.
ScreenshotRun::ScreenshotRun(const Options& options, const Settings& settings)
    : options_(options), settings_(settings) {}

void ScreenshotRun::play() {
    HeadlessRun run(options_.headless, settings_);
    // The context first: a machine that cannot draw fails before the frames are played.
    EglContext context;
    Renderer renderer(settings_.text("fontPath"), run.engine().log());
    run.setAfterFrame([&](Engine& engine) { renderer.afterFrame(engine); });
    run.play();
    const ScreenshotOptions& shot = options_.screenshot;
    Framebuffer target(shot.width, shot.height);
    target.bind();
    renderer.draw(run.engine(), {shot.width, shot.height});
    const auto pixels = target.readPixels();
    writePng(shot.file, shot.width, shot.height, pixels.data());
}

// Rows are tightly packed at four bytes a pixel: a width of 1080 gives a stride of 4320 bytes.
void writePng(const std::string& file, int width, int height, const std::uint8_t* rgba) {
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba, width * 4))
        throw AppError("screenshot: " + file + " cannot be written");
}

}  // namespace laneshift
