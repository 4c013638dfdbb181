#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "app/TextAtlas.hpp"
#include "platform/Handle.hpp"
#include "platform/UiRect.hpp"

namespace laneshift {

class Button;
class Image;
class Object;
class Scene;
class Text;

// One corner of a UI triangle: reference pixels, atlas coordinates, colour and the colour of the
// outline baked into the atlas there.
struct UiVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
    Vec3 outline{0, 0, 0};
};

// Where the pointer is, for the tint of the buttons: over the screen or not, and the button
// holding a press (a stale handle when none).
struct UiPointer {
    Vec2 position{0, 0};
    bool over = false;
    Handle pressed;
};

// Lays out the UI of a scene as triangles on the 1080 x 1920 reference frame, in scene order
// (a parent under its children, a rectangle under its text), for a target of a given size in
// pixels. The reference frame is the target's largest centred 9:16 area; a panel that covers the
// whole frame (an overlay) covers the whole target. Texts are sized and wrapped in target pixels,
// so they stay sharp at any size.
class UiPainter {
public:
    explicit UiPainter(TextAtlas& atlas) : atlas_(&atlas) {}

    // Starts a frame for a target of `pixels`.
    void begin(glm::ivec2 pixels);
    // The whole target in reference pixels.
    const Rect& window() const { return window_; }
    // Every active UI element of the scene, with buttons tinted for the pointer.
    void addScene(const Scene& scene, const UiPointer& pointer);
    // Lines of text on a dark panel in the top left corner, over everything (the debug overlay).
    void addOverlay(const std::string& lines);
    // A plain rectangle; one that covers the reference frame covers the whole target.
    void addPanel(const Rect& rect, Color color);
    // Lines of text inside `rect`, centred vertically; `key` names them in the text atlas and
    // must differ from every other text's (the front end's own use keys from kFrontEndKeys).
    void addLines(const Rect& rect, const std::string& lines, int fontSize, Color color,
                  TextAlignment alignment, std::uint64_t key, Color outline = {0, 0, 0, 0});
    // Atlas keys of the front end's own texts count down from here; elements' keys are their
    // handles, which never come near.
    static constexpr std::uint64_t kFrontEndKeys = ~std::uint64_t{0};

    const std::vector<UiVertex>& vertices() const { return vertices_; }

private:
    void visit(const Object& object, const UiPointer& pointer);
    void addImage(const Rect& rect, const Image& image, Color tint);
    void addText(const Rect& rect, const Text& text, std::uint64_t key);
    void addRadial(const Rect& rect, float fill, Color color);
    void quad(const Rect& rect, Vec2 uvMin, Vec2 uvMax, Color color, Vec3 outline = {0, 0, 0});
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    static Color tintOf(const Button& button, const UiPointer& pointer);

    TextAtlas* atlas_;
    // The whole target for a panel that covers the reference frame.
    Rect fillWindow(const Rect& rect) const;

    Vec2 scale_{1, 1};  // target pixels per reference pixel
    Rect window_{{0, 0}, {kScreenWidth, kScreenHeight}};
    std::vector<UiVertex> vertices_;
};

}  // namespace laneshift
