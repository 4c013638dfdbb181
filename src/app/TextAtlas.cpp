/*
 * Rasterises texts with SDL_ttf and packs them into one two-channel texture, red for the glyphs
 * and green for their outline. image() answers from its entries and rasterises only a text that is
 * new or changed. Space is handed out in shelves and not given back one by one: when it runs out,
 * full_ is set and the next startFrame empties the whole atlas. startFrame therefore has to come
 * before the frame's image() calls.
 */
#include "app/TextAtlas.hpp"

#include <cmath>
#include <vector>

#include "platform/Log.hpp"

namespace laneshift {

namespace {

constexpr int kGap = 2;    // between images, so filtering never bleeds across
constexpr int kWhite = 2;  // the white corner block

// The glyphs' coverage: the alpha channel (the colour comes from the element).
std::vector<float> coverageOf(const SDL_Surface& argb) {
    std::vector<float> coverage(static_cast<std::size_t>(argb.w) * argb.h);
    for (int y = 0; y < argb.h; ++y) {
        // The pitch is in bytes and may exceed the visible width, so rows are stepped by it, not
        // by w. In ARGB8888 the alpha is the top byte.
        const auto* row = static_cast<const Uint32*>(argb.pixels) + y * argb.pitch / 4;
        for (int x = 0; x < argb.w; ++x)
            coverage[static_cast<std::size_t>(y) * argb.w + x] =
                static_cast<float>(row[x] >> 24) / 255.0f;
    }
    return coverage;
}

// Expects 0 to 1 and rounds to nearest: 0.5 becomes 128.
std::uint8_t unorm(float value) { return static_cast<std::uint8_t>(std::lround(value * 255.0f)); }

// Red and green texels of the glyphs `coverage` (`width` x `height`) grown by the outline's
// margin: red the glyphs, green what eight copies of them in the outline's opacity, shifted by its
// width to the sides and corners, leave when blended one over another.
std::vector<std::uint8_t> texelsOf(const std::vector<float>& coverage, int width, int height,
                                   TextOutline outline) {
    // The margin goes on both sides: glyphs of 10 x 6 with an outline of 2 give 14 x 10 texels.
    const int m = outline.width;
    const int grownWidth = width + 2 * m;
    const int grownHeight = height + 2 * m;
    // Outside the glyphs the coverage is 0, so the shifted lookups below may run over the edges.
    const auto at = [&](int x, int y) {
        const bool inside = x >= 0 && y >= 0 && x < width && y < height;
        return inside ? coverage[static_cast<std::size_t>(y) * width + x] : 0.0f;
    };
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(grownWidth) * grownHeight * 2);
    for (int y = 0; y < grownHeight; ++y)
        for (int x = 0; x < grownWidth; ++x) {
            // Each copy lets 1 - opacity * coverage through, and the shares multiply. At opacity
            // 0.5, a texel fully covered by two copies lets 0.25 through, so its green is 0.75,
            // stored as 191. Without an outline this stays 1 and green is 0.
            float through = 1;  // what the copies let through
            if (m > 0)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx || dy)
                            through *= 1 - outline.opacity * at(x - m - dx * m, y - m - dy * m);
            const std::size_t i = (static_cast<std::size_t>(y) * grownWidth + x) * 2;
            texels[i] = unorm(at(x - m, y - m));
            texels[i + 1] = unorm(1 - through);
        }
    return texels;
}

int wrapAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlignment::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

// Needs a current GL context, as do the destructor and every upload.
TextAtlas::TextAtlas(std::string fontPath, Log& log) : fontPath_(std::move(fontPath)), log_(&log) {
    TTF_Init();
    glGenTextures(1, &texture_);
    bind();
    // Texts are drawn one atlas texel to a target pixel, so pixels sample texel centres and
    // filtering would blend in nothing; the software rasteriser's filter costs a third of the UI.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The storage starts with undefined contents; clear() then writes the white corner.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, kSize, kSize, 0, GL_RG, GL_UNSIGNED_BYTE, nullptr);
    clear();
}

TextAtlas::~TextAtlas() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (const auto& [size, font] : fonts_) TTF_CloseFont(font);
    glDeleteTextures(1, &texture_);
    TTF_Quit();
}

// Old glyph texels stay in the texture but nothing refers to them: with the entries gone, each
// text is rasterised again when next asked for. The first shelf starts at x = 4, past the white
// block and its gap.
void TextAtlas::clear() {
    std::vector<std::uint8_t> white(kWhite * kWhite * 2, 0);
    // Only red is set: the block reads as solid glyph with no outline.
    for (std::size_t i = 0; i < white.size(); i += 2) white[i] = 255;
    bind();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhite, kWhite, GL_RG, GL_UNSIGNED_BYTE, white.data());
    entries_.clear();
    shelfX_ = kWhite + kGap;
    shelfY_ = 0;
    shelfHeight_ = kWhite;
    full_ = false;
}

// Emptying waits for a frame's start because images handed out earlier in a frame must keep their
// place until they are drawn.
void TextAtlas::startFrame() {
    if (full_) clear();
}

const TextImage* TextAtlas::image(std::uint64_t key, const std::string& text, int pixelSize,
                                  int wrapWidth, TextAlignment alignment, TextOutline outline) {
    if (text.empty() || pixelSize <= 0 || wrapWidth <= 0) return nullptr;
    auto [it, added] = entries_.try_emplace(key);
    Entry& entry = it->second;
    // A key whose text or style changed is rasterised into new space; its old rectangle stays
    // taken until the next clear().
    if (added || entry.text != text || entry.pixelSize != pixelSize ||
        entry.wrapWidth != wrapWidth || entry.alignment != alignment || entry.outline != outline) {
        // The result is stored even when it is blank, so a text that failed is not tried again on
        // each call, only after a change or a clear().
        entry = {text, pixelSize, wrapWidth, alignment, outline, {}, true};
        entry.blank = !rasterise(entry);
    }
    return entry.blank ? nullptr : &entry.image;
}

// Fonts are opened once per pixel size and kept. The first failure sets fontMissing_, which ends
// further attempts at any size, so the warning appears once.
TTF_Font* TextAtlas::font(int pixelSize) {
    if (fontMissing_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        fontMissing_ = true;
        log_->warn("ui", "font " + fontPath_ + " cannot be opened (" + TTF_GetError() +
                             "): texts stay blank; the setting fontPath names the font");
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

bool TextAtlas::rasterise(Entry& entry) {
    TTF_Font* f = font(entry.pixelSize);
    if (!f) return false;
    // Alignment is a state of the font, which texts of the same size share, so it is set before
    // each rendering.
    TTF_SetFontWrappedAlign(f, wrapAlign(entry.alignment));
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        f, entry.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(entry.wrapWidth));
    if (!rendered) return false;
    // coverageOf reads 32-bit ARGB pixels, so the surface is brought to that format first.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return false;
    const int margin = entry.outline.width;
    const bool placed = allocate(argb->w + 2 * margin, argb->h + 2 * margin, entry.image);
    if (placed) {
        entry.image.margin = margin;
        const auto texels = texelsOf(coverageOf(*argb), argb->w, argb->h, entry.outline);
        bind();
        // Rows are two bytes a texel without padding. Under GL's default alignment of 4, a row 7
        // texels wide, 14 bytes, would be read as 16 and the image would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, entry.image.x, entry.image.y, entry.image.width,
                        entry.image.height, GL_RG, GL_UNSIGNED_BYTE, texels.data());
        ++rasterised_;
    }
    SDL_FreeSurface(argb);
    return placed;
}

bool TextAtlas::allocate(int width, int height, TextImage& image) {
    // Larger than the whole atlas: full_ stays unset, as emptying the atlas would not make room.
    if (width > kSize || height > kSize) return false;
    // The next shelf starts below the tallest image of this one: after heights of 20 and 30 it
    // lies 32 lower, gap included. An image that ends exactly at the edge still fits.
    if (shelfX_ + width > kSize) {
        shelfY_ += shelfHeight_ + kGap;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > kSize) {
        // Full: this text waits for the fresh atlas of the next frame.
        full_ = true;
        return false;
    }
    image = {shelfX_, shelfY_, width, height};
    shelfX_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

}  // namespace laneshift
