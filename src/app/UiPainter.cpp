/*
 * Turns a scene's active UI elements into one list of coloured triangles in reference pixels. A
 * frame starts with begin(), which works out the scale and empties the list; scenes, panels and
 * lines of text then append to it, so the order of calls is the order of the layers. Plain shapes
 * sample the atlas's white texel and texts their own image, which lets rectangles, fans and glyphs
 * share one vertex format and one texture. Text sizes and wrap widths are taken from the scale, so
 * everything has to be added after begin().
 */
#include "app/UiPainter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/UiArea.hpp"
#include "platform/Button.hpp"
#include "platform/Image.hpp"
#include "platform/Object.hpp"
#include "platform/Panel.hpp"
#include "platform/Scene.hpp"
#include "platform/Text.hpp"

namespace laneshift {

namespace {

constexpr int kRadialSteps = 64;

// The index fills the high half and the generation the low one: index 3, generation 2 gives
// 0x300000002. An index reused with a new generation thus gets a key of its own.
std::uint64_t keyOf(Handle handle) {
    return (static_cast<std::uint64_t>(handle.index) << 32) | handle.generation;
}

Color toColor(Color32 c) { return Color{c.r, c.g, c.b, c.a} / 255.0f; }

// The point of the rectangle's outline in the direction `angle`, clockwise from straight up.
Vec2 outlinePoint(const Rect& rect, float angle) {
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    const Vec2 half = rect.size() * 0.5f;
    const Vec2 d{std::sin(angle), std::cos(angle)};
    // The ray from the centre meets a side edge after tx and the top or bottom edge after ty, and
    // the nearer hit is on the outline. In a 200 x 100 rectangle at 45 degrees tx is about 141 and
    // ty about 71, so the point lies 50 right and 50 up. INFINITY stands in for a division by
    // almost zero; sine and cosine are never both that small, so the minimum stays finite.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : INFINITY;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : INFINITY;
    return centre + d * std::min(tx, ty);
}

// A text's outline: a few whole target pixels all around.
TextOutline ringOf(Color outline, int pixelSize) {
    if (outline.a <= 0) return {};
    // A 36-pixel text gets a ring of 2 pixels. The floor of 1 keeps the outline on small texts,
    // where 8 / 18 would round to 0.
    return {std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) / 18.0f))),
            outline.a};
}

}  // namespace

void UiPainter::begin(glm::ivec2 pixels) {
    const UiArea area = UiArea::in(pixels);
    // For a 1920 x 1080 target the area is 608 x 1080 at x = 656, so the scale is about 0.563 and
    // window_ runs from about -1165 to 2245 across.
    scale_ = Vec2(area.size) / Vec2(kScreenWidth, kScreenHeight);
    window_ = {-Vec2(area.origin) / scale_,
               Vec2(glm::max(pixels, glm::ivec2(1, 1)) - area.origin) / scale_};
    vertices_.clear();
}

Rect UiPainter::fillWindow(const Rect& rect) const {
    // All four edges have to reach the frame's; a panel one pixel short on one side keeps its own
    // rectangle. Images do not pass through here.
    const bool coversFrame = rect.min.x <= 0 && rect.min.y <= 0 && rect.max.x >= kScreenWidth &&
                             rect.max.y >= kScreenHeight;
    return coversFrame ? window_ : rect;
}

void UiPainter::addScene(const Scene& scene, const UiPointer& pointer) {
    for (const Object* top = scene.root().firstChild(); top; top = top->nextSibling())
        visit(*top, pointer);
}

void UiPainter::visit(const Object& object, const UiPointer& pointer) {
    if (!object.activeInHierarchy()) return;
    if (const auto* ui = object.get<UiRect>()) {
        const Rect rect = ui->rect();
        const auto* button = object.get<Button>();
        // The tint reaches this object's own panels and images, but neither its text nor its
        // children.
        const Color tint = button ? tintOf(*button, pointer) : Color{1, 1, 1, 1};
        for (const auto& component : object.components()) {
            if (const auto* panel = dynamic_cast<const Panel*>(component.get()))
                addPanel(rect, panel->color * tint);
            else if (const auto* image = dynamic_cast<const Image*>(component.get()))
                addImage(rect, *image, tint);
            else if (const auto* text = dynamic_cast<const Text*>(component.get()))
                addText(rect, *text, keyOf(text->handle()));
        }
    }
    for (const Object* child = object.firstChild(); child; child = child->nextSibling())
        visit(*child, pointer);
}

// The usual button tints: a little darker under the pointer, darker still while pressed, faded
// when it takes no presses.
Color UiPainter::tintOf(const Button& button, const UiPointer& pointer) {
    if (!button.interactable) return {0.78f, 0.78f, 0.78f, 0.5f};
    const Handle h = button.handle();
    // Both halves of the handle have to match, so a button that reuses a destroyed one's index
    // does not look pressed. Dragging off a held button lightens it from 0.78 to 0.96.
    if (pointer.pressed.index == h.index && pointer.pressed.generation == h.generation)
        return button.accepts(pointer.position) ? Color{0.78f, 0.78f, 0.78f, 1}
                                                : Color{0.96f, 0.96f, 0.96f, 1};
    if (pointer.over && button.accepts(pointer.position)) return {0.96f, 0.96f, 0.96f, 1};
    return {1, 1, 1, 1};
}

void UiPainter::addImage(const Rect& rect, const Image& image, Color tint) {
    const Color color = toColor(image.color) * tint;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    const Vec2 white = TextAtlas::whiteTexel();
    Rect shown = rect;
    // Horizontal fills keep the left edge and vertical ones the bottom edge: at 0.25 a 200-wide
    // bar ends 50 from its left.
    switch (image.fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            shown.max.x = rect.min.x + rect.size().x * fill;
            break;
        case FillMethod::Vertical:
            shown.max.y = rect.min.y + rect.size().y * fill;
            break;
        case FillMethod::Radial:
            addRadial(rect, fill, color);
            return;
    }
    if (shown.size().x > 0 && shown.size().y > 0) quad(shown, white, white, color);
}

void UiPainter::addRadial(const Rect& rect, float fill, Color color) {
    if (fill <= 0) return;
    const float turn = 2.0f * std::numbers::pi_v<float>;
    std::vector<float> angles;
    // The steps divide the filled angle, not the whole turn, so a quarter fill still has 64 slices
    // of about 1.4 degrees.
    for (int i = 0; i <= kRadialSteps; ++i) angles.push_back(turn * fill * i / kRadialSteps);
    // The corners, so the outline follows the rectangle exactly.
    const float corner = std::atan2(rect.size().x, rect.size().y);
    // Corners beyond the sweep are left out: a square filled to a quarter takes only the one at 45
    // degrees.
    for (float a : {corner, turn / 2 - corner, turn / 2 + corner, turn - corner})
        if (a < turn * fill) angles.push_back(a);
    // The fan joins neighbours in the list, so the corners appended last have to be sorted into
    // place. An angle that occurs twice only makes an empty triangle.
    std::sort(angles.begin(), angles.end());
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        triangle(centre, outlinePoint(rect, angles[i]), outlinePoint(rect, angles[i + 1]), color);
}

void UiPainter::addText(const Rect& rect, const Text& text, std::uint64_t key) {
    addLines(rect, text.text, text.fontSize, text.color, text.alignment, key, text.outline);
}

void UiPainter::addLines(const Rect& rect, const std::string& lines, int fontSize, Color color,
                         TextAlignment alignment, std::uint64_t key, Color outline) {
    // At a vertical scale of 0.5625 a font size of 30 becomes 17 pixels. The wrap width is cut
    // down to a whole pixel, so it never exceeds the rectangle's.
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * scale_.y));
    const int wrap = static_cast<int>(rect.size().x * scale_.x);
    const TextImage* image =
        atlas_->image(key, lines, pixelSize, wrap, alignment, ringOf(outline, pixelSize));
    if (!image) return;
    const Vec2 margin = Vec2(static_cast<float>(image->margin)) / scale_;
    // The margins are taken off so that the alignment goes by the glyphs alone, and an outline
    // does not shift the text.
    const Vec2 size = Vec2(image->width, image->height) / scale_ - 2.0f * margin;
    Vec2 corner{rect.min.x, rect.min.y + (rect.size().y - size.y) * 0.5f};
    if (alignment == TextAlignment::Center) corner.x += (rect.size().x - size.x) * 0.5f;
    if (alignment == TextAlignment::Right) corner.x = rect.max.x - size.x;
    // On whole target pixels, so the glyphs stay sharp.
    corner = glm::round(corner * scale_) / scale_ - margin;
    // Cut to the element's rectangle and the outline round it, the image's coordinates with it.
    const Vec2 grownSize = size + 2.0f * margin;
    Rect shown{glm::max(corner, rect.min - margin),
               glm::min(corner + grownSize, rect.max + margin)};
    if (shown.size().x <= 0 || shown.size().y <= 0) return;
    const Vec2 origin(image->x, image->y);
    const auto uvAt = [&](Vec2 p) {
        // The image's bottom edge has inImage.y = 0 and maps to row image->y + height, its top
        // edge to row image->y.
        const Vec2 inImage = (p - corner) * scale_;
        // Atlas rows run down from the image's top.
        return (origin + Vec2(inImage.x, static_cast<float>(image->height) - inImage.y)) /
               static_cast<float>(TextAtlas::kSize);
    };
    quad(shown, uvAt(shown.min), uvAt(shown.max), color, Vec3(outline));
}

void UiPainter::addOverlay(const std::string& lines) {
    const float lineHeight = 40;
    // Four lines make a panel of 30 + 4 * 40 = 190, from y = 1730 to the top of the frame.
    const auto count = static_cast<float>(std::count(lines.begin(), lines.end(), '\n') + 1);
    const Rect panel{{0, kScreenHeight - 30 - lineHeight * count}, {620, kScreenHeight}};
    quad(panel, TextAtlas::whiteTexel(), TextAtlas::whiteTexel(), {0, 0, 0, 0.65f});
    addLines({panel.min + Vec2(16, 0), panel.max - Vec2(16, 0)}, lines, 30, {1, 1, 1, 1},
             TextAlignment::Left, kFrontEndKeys);
}

void UiPainter::addPanel(const Rect& rect, Color color) {
    quad(fillWindow(rect), TextAtlas::whiteTexel(), TextAtlas::whiteTexel(), color);
}

void UiPainter::quad(const Rect& rect, Vec2 uvMin, Vec2 uvMax, Color color, Vec3 outline) {
    // These corners run anticlockwise with y up, while addRadial's slices run clockwise, so
    // culling by facing would drop one kind or the other.
    const UiVertex a{rect.min, uvMin, color, outline};
    const UiVertex b{{rect.max.x, rect.min.y}, {uvMax.x, uvMin.y}, color, outline};
    const UiVertex c{rect.max, uvMax, color, outline};
    const UiVertex d{{rect.min.x, rect.max.y}, {uvMin.x, uvMax.y}, color, outline};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiPainter::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    const Vec2 white = TextAtlas::whiteTexel();
    vertices_.insert(vertices_.end(), {{a, white, color}, {b, white, color}, {c, white, color}});
}

}  // namespace laneshift
