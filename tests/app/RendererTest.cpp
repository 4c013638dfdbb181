// The renderer drawing real scenes offscreen on Mesa's surfaceless EGL: colours where they must
// be, read back as pixels (not golden images: software rasterisers differ slightly).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/EglContext.hpp"
#include "app/Framebuffer.hpp"
#include "app/Renderer.hpp"
#include "platform/Button.hpp"
#include "platform/Material.hpp"
#include "platform/MeshRenderer.hpp"
#include "platform/ParticleEffect.hpp"
#include "platform/Text.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

using nlohmann::json;

constexpr int kWidth = 270;
constexpr int kHeight = 480;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Pixel {
    int r, g, b;
    int brightness() const { return r + g + b; }
};

// The test scene: a red cube on a grey floor in front of the camera, a blue background, the sun
// from behind the camera and to the left, so the cube's shadow falls to its right.
json lookScene() {
    return json::parse(R"({
      "materials": {
        "Red": {"shader": "standard", "color": [1, 0, 0, 1], "smoothness": 0.1},
        "Blue": {"shader": "unlit", "color": [0, 0, 1, 1]},
        "Floor": {"shader": "standard", "color": [0.6, 0.6, 0.6, 1], "smoothness": 0},
        "Dusk": {"shader": "sky/procedural", "skyTint": [1, 0.2, 0.1, 1],
                 "groundColor": [0.2, 0.1, 0.1, 1], "exposure": 1}
      },
      "render": {"sun": "Sun", "fog": false, "fogDensity": 0.6, "fogColor": [1, 1, 1, 1]},
      "objects": [
        {"name": "Camera", "position": [0, 1.5, -5], "rotation": [10, 0, 0],
         "components": [{"type": "Camera", "background": [0.1, 0.3, 0.9, 1]}]},
        {"name": "Sun", "rotation": [50, 30, 0],
         "components": [{"type": "Light", "intensity": 1, "shadowStrength": 1}]},
        {"name": "Cube", "position": [0, 0.5, 0],
         "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "Red"}]},
        {"name": "Floor", "scale": [10, 1, 10],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "Floor"}]}
      ]})");
}

// What a button under test calls: only the tint is looked at.
class TintTarget : public Component {
public:
    FIELDS(TintTarget)
    METHODS(TintTarget, open)
    void open() {}
};

class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { context_ = std::make_unique<EglContext>(); }
    static void TearDownTestSuite() { context_.reset(); }

    void SetUp() override { renderer_ = std::make_unique<Renderer>(kFont, engine_.log()); }

    Scene& load(const json& scene) { return test::loadText(engine_, scene.dump()); }

    // One frame of the engine, then the picture of it.
    void frame() {
        engine_.frame(1.0 / 60);
        picture();
    }
    // The picture of the frame just played (and of what was played since).
    void picture() {
        renderer_->afterFrame(engine_);
        target_.bind();
        renderer_->draw(engine_, {kWidth, kHeight});
        pixels_ = target_.readPixels();
    }

    // The pixel `x` across and `y` down from the top left corner.
    Pixel at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Pixels of a region (top left inclusive, bottom right exclusive) that pass `test`.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(Pixel)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(at(x, y)) ? 1 : 0;
        return n;
    }
    int meanBrightness(int x0, int y0, int x1, int y1) const {
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += at(x, y).brightness();
        return static_cast<int>(sum / ((x1 - x0) * (y1 - y0)));
    }

    static std::unique_ptr<EglContext> context_;
    Engine engine_;
    std::unique_ptr<Renderer> renderer_;
    Framebuffer target_{kWidth, kHeight};
    std::vector<std::uint8_t> pixels_;
};

std::unique_ptr<EglContext> RendererTest::context_;

const auto isRed = [](Pixel p) { return p.r > 100 && p.g < 40 && p.b < 40; };

TEST_F(RendererTest, CubeIsRedInFrontOfTheBackground) {
    load(lookScene());
    frame();
    EXPECT_TRUE(isRed(at(135, 260))) << at(135, 260).r << " " << at(135, 260).g;
    // The background is the camera's colour exactly, where no sky material is set.
    const Pixel sky = at(135, 20);
    EXPECT_NEAR(sky.r, 26, 2);
    EXPECT_NEAR(sky.g, 77, 2);
    EXPECT_NEAR(sky.b, 230, 2);
    // Lit from above, the top face is brighter than the front.
    EXPECT_GT(at(135, 207).r, at(135, 260).r);
}

TEST_F(RendererTest, FogFadesTheCubeTowardTheFogColour) {
    json scene = lookScene();
    const Pixel clear = (load(scene), frame(), at(135, 260));
    scene["render"]["fog"] = true;
    load(scene);
    frame();
    const Pixel fogged = at(135, 260);
    // Five units into a dense white fog: close to white, red still a little ahead.
    EXPECT_GT(fogged.g, 180);
    EXPECT_GT(fogged.b, 180);
    EXPECT_GE(fogged.r, fogged.g);
    EXPECT_LT(clear.g, 40);
}

TEST_F(RendererTest, ShadowFallsAwayFromTheSunWithItsStrength) {
    struct Case {
        const char* rotation;
        float strength;
        int expected;  // sign of (left - right) brightness of the floor beside the cube
    };
    const Case cases[] = {
        {"[50, 30, 0]", 1, 1},    // from the left: the shadow lies to the right
        {"[50, -30, 0]", 1, -1},  // from the right: to the left
        {"[50, 30, 0]", 0, 0},    // no shadow at strength 0
    };
    for (const Case& c : cases) {
        json scene = lookScene();
        scene["objects"][1]["rotation"] = json::parse(c.rotation);
        scene["objects"][1]["components"][0]["shadowStrength"] = c.strength;
        load(scene);
        frame();
        const int left = meanBrightness(70, 270, 86, 290);
        const int right = meanBrightness(184, 270, 200, 290);
        if (c.expected == 0)
            EXPECT_NEAR(left, right, 12) << c.rotation;
        else
            EXPECT_GT((left - right) * c.expected, 60) << c.rotation << " " << left << " " << right;
    }
}

// Out of the cube's shadow on the floor the light ramps up over several pixels (the shadow map's
// texels are about four wide here) and never steps back down: a filtered edge, not the texels'
// teeth. Judged on squares of two by two pixels, as the eye sees them.
TEST_F(RendererTest, ShadowEdgesAreFiltered) {
    load(lookScene());
    frame();
    const int shadowed = meanBrightness(186, 272, 188, 274);
    const int lit = meanBrightness(240, 272, 242, 274);
    ASSERT_GT(lit - shadowed, 200);
    for (int y = 268; y < 284; y += 2) {
        int between = 0;
        int last = shadowed;
        for (int x = 190; x < 250; x += 2) {
            const int square = meanBrightness(x, y, x + 2, y + 2);
            EXPECT_GE(square, last - 6) << x << " " << y;
            between += square > shadowed + 35 && square < lit - 35 ? 1 : 0;
            last = square;
        }
        EXPECT_GE(between, 4) << y;
    }
}

TEST_F(RendererTest, ProceduralSkyIsDrawnFromItsMaterialsColours) {
    json scene = lookScene();
    scene["render"]["sky"] = "Dusk";
    Scene& loaded = load(scene);
    frame();
    const Pixel high = at(135, 20);
    EXPECT_GT(high.r, 2 * high.b) << high.r << " " << high.b;
    // The sky's colours are material properties: blended toward another sky, it follows.
    Material& blue = loaded.materials().create("sky/procedural");
    blue.setColor("skyTint", {0, 0.2f, 1, 1});
    loaded.render().sky->lerp(*loaded.render().sky, blue, 1);
    frame();
    EXPECT_GT(at(135, 20).b, 2 * at(135, 20).r);
}

TEST_F(RendererTest, MaterialSwapAndRenderingSwitchShowAtOnce) {
    Scene& scene = load(lookScene());
    auto* mesh = scene.find("Cube")->get<MeshRenderer>();
    mesh->material = scene.materials().find("Blue");
    frame();
    const Pixel blue = at(135, 260);
    EXPECT_GT(blue.b, 200);
    EXPECT_LT(blue.r, 30);
    mesh->enabled = false;
    frame();
    // The floor behind shows, as it does beside the cube.
    EXPECT_NEAR(at(135, 260).brightness(), at(60, 260).brightness(), 15);
}

TEST_F(RendererTest, AnEmissiveShareKeepsItsColourInTheDarkAndTheFog) {
    // The cube's front, lit by the sun or, with the sun off, only by the dim blue surroundings;
    // the fog is dense and white.
    const auto front = [&](float emission, float sun, bool fog) {
        json scene = lookScene();
        scene["materials"]["Red"]["emission"] = emission;
        scene["objects"][1]["components"][0]["intensity"] = sun;
        scene["render"]["fog"] = fog;
        load(scene);
        frame();
        return at(135, 260);
    };
    EXPECT_LT(front(0, 0, false).r, 60);
    EXPECT_GE(front(0.5f, 0, false).r, 127);
    EXPECT_GT(front(0, 1, true).g, 180);
    EXPECT_LT(front(0.5f, 1, true).g, 130);
    // Wholly self-lit: the colour itself in the dark, in the sun and in the fog alike.
    for (const Pixel p : {front(1, 0, false), front(1, 1, false), front(1, 1, true)}) {
        EXPECT_GE(p.r, 252);
        EXPECT_LE(p.g + p.b, 3);
    }
}

TEST_F(RendererTest, AnOutlineRimsItsMeshAllRoundAndCastsNoShadow) {
    const auto isWhite = [](Pixel p) { return p.r > 245 && p.g > 245 && p.b > 245; };
    const auto isInk = [](Pixel p) { return p.brightness() < 120; };
    json scene = lookScene();
    load(scene);
    frame();
    const int calls = renderer_->stats().drawCalls;
    const int shadow = meanBrightness(195, 270, 211, 290);
    EXPECT_EQ(count(0, 0, kWidth, kHeight, isWhite), 0);
    scene["materials"]["Red"]["outline"] = {1, 1, 1, 1};
    load(scene);
    frame();
    // Out of each side, the floor's in front of the cube too: a dark line, then a white band.
    const struct {
        const char* side;
        int dx, dy;
    } sides[] = {{"left", -1, 0}, {"right", 1, 0}, {"top", 0, -1}, {"bottom", 0, 1}};
    for (const auto& side : sides) {
        int x = 135, y = 260;
        while (isRed(at(x + side.dx, y + side.dy))) x += side.dx, y += side.dy;
        int ink = 0, white = 0;
        for (int step = 1; step <= 12; ++step) {
            const Pixel p = at(x + side.dx * step, y + side.dy * step);
            if (isInk(p) && white == 0) ++ink;
            if (isWhite(p)) ++white;
        }
        EXPECT_GE(ink, 1) << side.side;
        EXPECT_GE(white, 2) << side.side;
        EXPECT_LE(ink + white, 12) << side.side;
    }
    EXPECT_TRUE(isRed(at(135, 260)));
    // The copies in one call, the cube again in another; nothing more in the shadow pass.
    EXPECT_EQ(renderer_->stats().drawCalls, calls + 2);
    EXPECT_NEAR(meanBrightness(195, 270, 211, 290), shadow, 3);
}

TEST_F(RendererTest, ObjectsSharingAMeshAreOneInstancedCallInAnyMaterials) {
    json scene = lookScene();
    json& objects = scene["objects"];
    objects.erase(3);  // the floor
    // A wall of 300 cubes, 20 across, alternately red and blue; the camera sees the first row.
    for (int i = 0; i < 300; ++i)
        objects.push_back(
            {{"name", "C" + std::to_string(i)},
             {"position", {(i % 20) - 9.5, (i / 20) % 5, 2 + i / 100}},
             {"components", {{{"type", "MeshRenderer"}, {"material", i % 2 ? "Blue" : "Red"}}}}});
    objects.erase(2);  // the first cube
    load(scene);
    frame();
    // The shadow pass draws the cube mesh once; so does the main pass.
    EXPECT_EQ(renderer_->stats().drawCalls, 2);
    EXPECT_EQ(renderer_->stats().objects, 300);
    // Each copy keeps its own material: the two cubes on either side of the middle differ.
    const Pixel left = at(120, 240), right = at(150, 240);
    EXPECT_TRUE(isRed(left) || isRed(right)) << left.r << " " << right.r;
    EXPECT_TRUE(left.b > 200 || right.b > 200) << left.b << " " << right.b;
}

// A full-screen black panel with one element on it, its rectangle 540 to 810 across and 960 to
// 1440 up the reference screen: on the target, x 135 to 202, y 120 to 240 down from the top.
json uiScene(const json& element) {
    return {
        {"objects",
         {{{"name", "Back"},
           {"components", {{{"type", "UiRect"}}, {{"type", "Panel"}, {"color", {0, 0, 0, 1}}}}}},
          {{"name", "E"},
           {"components",
            {{{"type", "UiRect"}, {"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.75, 0.75}}},
             element}}}}}};
}

const auto isInk = [](Pixel p) { return p.brightness() > 200; };

TEST_F(RendererTest, TextInkStaysInsideItsRectangle) {
    for (const char* words : {"Coins 120", "a line far too long to fit on one line in this box"}) {
        load(uiScene({{"type", "Text"}, {"text", words}, {"fontSize", 60}}));
        frame();
        const int total = count(0, 0, kWidth, kHeight, isInk);
        EXPECT_GT(count(135, 120, 203, 240, isInk), 30) << words;
        EXPECT_EQ(total, count(135, 120, 203, 240, isInk)) << words;
    }
}

TEST_F(RendererTest, AnOutlinedTextIsRingedInItsOutlineColourHuggingTheGlyphs) {
    // At this size the ring is one pixel wide.
    load(uiScene(
        {{"type", "Text"}, {"text", "Coins 120"}, {"fontSize", 60}, {"outline", {1, 0, 0, 1}}}));
    frame();
    const auto isWhite = [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    const auto isLit = [](Pixel p) { return p.brightness() > 60; };
    EXPECT_GT(count(0, 0, kWidth, kHeight, isWhite), 30);
    const int ring = count(0, 0, kWidth, kHeight, isRed);
    EXPECT_GT(ring, 30);
    EXPECT_EQ(count(0, 0, kWidth, kHeight, isLit), count(134, 119, 204, 241, isLit));
    // Every ring pixel lies next to a glyph pixel (one more for the glyphs' faint edges).
    const auto nearInk = [&](int x, int y) {
        return count(x - 2, y - 2, x + 3, y + 3, [](Pixel p) { return p.g > 60; }) > 0;
    };
    int hugging = 0;
    for (int y = 2; y < kHeight - 2; ++y)
        for (int x = 2; x < kWidth - 2; ++x) hugging += isRed(at(x, y)) && nearInk(x, y) ? 1 : 0;
    EXPECT_EQ(hugging, ring);
}

TEST_F(RendererTest, ImageFillCoversItsShareOfTheRectangle) {
    struct Case {
        const char* method;
        float fill;
        int x0, y0, x1, y1;  // the part that must be covered; the rest of the rectangle is not
    };
    const Case cases[] = {
        {"none", 0.5f, 135, 120, 202, 240},
        {"horizontal", 0.5f, 135, 120, 168, 240},
        {"vertical", 0.5f, 135, 180, 202, 240},
        {"radial", 0.25f, 169, 120, 202, 180},  // clockwise from the top: the top right quarter
        {"horizontal", 0.0f, 0, 0, 0, 0},
    };
    const auto isGreen = [](Pixel p) { return p.g > 200 && p.r < 30; };
    for (const Case& c : cases) {
        load(uiScene({{"type", "Image"},
                      {"color", {0, 255, 0, 255}},
                      {"fillAmount", c.fill},
                      {"fillMethod", c.method}}));
        frame();
        const int area = (c.x1 - c.x0) * (c.y1 - c.y0);
        const int inside = count(c.x0, c.y0, c.x1, c.y1, isGreen);
        EXPECT_GE(inside, area * 95 / 100) << c.method << " " << c.fill;
        // One pixel of slack along the cut.
        EXPECT_LE(count(0, 0, kWidth, kHeight, isGreen), area + 2 * 120)
            << c.method << " " << c.fill;
    }
}

TEST_F(RendererTest, ButtonsTintUnderThePointerAndWhilePressed) {
    json ui = uiScene({{"type", "Image"}, {"color", {0, 255, 0, 255}}});
    json& components = ui["objects"][1]["components"];
    components.push_back({{"type", "TintTarget"}});
    components.push_back({{"type", "Button"}, {"target", "E"}, {"method", "open"}});
    auto& button = *load(ui).find("E")->get<Button>();
    test::runFrames(engine_, 1);
    const Vec2 inside{600, 1000}, outside{100, 100};
    struct Case {
        const char* what;
        UiPointer pointer;
        bool interactable;
        int green;
    };
    const Case cases[] = {
        {"away", {outside, true, {}}, true, 255},
        {"under the pointer", {inside, true, {}}, true, 245},
        {"pressed", {inside, true, button.handle()}, true, 199},
        {"pressed, pointer gone out", {outside, true, button.handle()}, true, 245},
        {"not interactable", {inside, true, {}}, false, 100},
    };
    for (const Case& c : cases) {
        button.interactable = c.interactable;
        renderer_->afterFrame(engine_);
        target_.bind();
        renderer_->draw(engine_, {kWidth, kHeight}, {c.pointer, "", nullptr});
        pixels_ = target_.readPixels();
        EXPECT_NEAR(at(170, 180).g, c.green, 3) << c.what;
    }
}

TEST_F(RendererTest, TextIsRasterisedAgainOnlyWhenItChanges) {
    Scene& scene = load(uiScene({{"type", "Text"}, {"text", "Score 1"}}));
    frame();
    frame();
    EXPECT_EQ(renderer_->atlas().rasterised(), 1u);
    scene.find("E")->get<Text>()->text = "Score 2";
    frame();
    frame();
    EXPECT_EQ(renderer_->atlas().rasterised(), 2u);
    // The outline is baked with the glyphs.
    scene.find("E")->get<Text>()->outline = {1, 0, 0, 1};
    frame();
    frame();
    EXPECT_EQ(renderer_->atlas().rasterised(), 3u);
}

TEST_F(RendererTest, ParticlesShowAfterPlayAndGoWhenTheBurstEnds) {
    json scene = lookScene();
    scene["objects"].push_back({{"name", "Burst"},
                                {"position", {0, 1.5, -2}},
                                {"components",
                                 {{{"type", "ParticleEffect"},
                                   {"color", {1, 0, 1, 1}},
                                   {"size", 0.3},
                                   {"duration", 0.5}}}}});
    Scene& loaded = load(scene);
    const auto isMagenta = [](Pixel p) { return p.r > 150 && p.b > 150 && p.g < 100; };
    frame();
    EXPECT_EQ(count(0, 0, kWidth, kHeight, isMagenta), 0);
    loaded.find("Burst")->get<ParticleEffect>()->play();
    picture();
    EXPECT_GT(count(0, 0, kWidth, kHeight, isMagenta), 50);
    test::runFrames(engine_, 40);
    frame();
    EXPECT_EQ(count(0, 0, kWidth, kHeight, isMagenta), 0);
}

}  // namespace
}  // namespace laneshift
