#pragma once

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/Text.hpp"
#include "platform/Types.hpp"

namespace laneshift {

class Log;

// The outline baked round a text's glyphs: its width in pixels and its colour's opacity.
struct TextOutline {
    int width = 0;
    float opacity = 0;
    bool operator==(const TextOutline&) const = default;
};

// A text rasterised into the atlas: where it lies, in atlas pixels, with its outline's margin on
// every side (the glyphs lie `margin` in from each edge).
struct TextImage {
    int x = 0, y = 0, width = 0, height = 0;
    int margin = 0;
};

// Every text on screen rasterised once by SDL_ttf into one two-channel texture, so that all the UI
// draws in one call: the glyphs' coverage in red, their outline's in green (the opacity that the
// glyphs shifted by its width all round would leave, laid one over another), so an outlined text
// draws once. A text is rasterised again only when its words, size, wrap width or outline change.
// The corner texels are white and outline-free, for plain rectangles. Needs a current context.
class TextAtlas {
public:
    static constexpr int kSize = 2048;

    // Opens the font file lazily; a missing font is one engine warning, and texts stay blank.
    TextAtlas(std::string fontPath, Log& log);
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;
    ~TextAtlas();

    // The image of `text` for the element `key` at `pixelSize`, wrapped at `wrapWidth` pixels,
    // with `outline` round it; nullptr when there is nothing to draw. Earlier images stay valid
    // until `startFrame`.
    const TextImage* image(std::uint64_t key, const std::string& text, int pixelSize, int wrapWidth,
                           TextAlignment alignment, TextOutline outline = {});
    // Starts a frame: when the atlas ran full during the last one, it starts afresh.
    void startFrame();
    // Texts rasterised since the atlas was made (for tests and the overlay).
    std::uint64_t rasterised() const { return rasterised_; }

    void bind() const { glBindTexture(GL_TEXTURE_2D, texture_); }
    // Atlas texture coordinates of a white texel.
    static Vec2 whiteTexel() { return {1.0f / kSize, 1.0f / kSize}; }

private:
    struct Entry {
        std::string text;
        int pixelSize;
        int wrapWidth;
        TextAlignment alignment;
        TextOutline outline;
        TextImage image;
        bool blank;
    };

    TTF_Font* font(int pixelSize);
    bool rasterise(Entry& entry);
    bool allocate(int width, int height, TextImage& image);
    void clear();

    std::string fontPath_;
    Log* log_;
    bool fontMissing_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    GLuint texture_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    std::uint64_t rasterised_ = 0;
};

}  // namespace laneshift
