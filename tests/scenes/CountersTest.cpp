// The counters of the run's HUD, its end panel and the top bars keep to one line up to six digits,
// as the window's font lays them out: a text wider than its rectangle wraps, and the second line
// is cut off.
#include <gtest/gtest.h>

#include "app/EglContext.hpp"
#include "app/TextAtlas.hpp"
#include "game/Maps.hpp"
#include "platform/Text.hpp"
#include "platform/UiRect.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

class CountersTest : public test::SceneTest {};

TEST_F(CountersTest, StayOnOneLineUpToSixDigits) {
    const struct {
        int scene;
        const char* path;
        const char* widest;
    } cases[] = {
        {scenes::kBase, "UI/Hud/Money", "999999"},
        {scenes::kBase, "UI/Hud/Score", "Score: 999999"},
        {scenes::kBase, "UI/Hud/Hi", "HI: 999999"},
        {scenes::kBase, "UI/RestartPanel/Money", "999999"},
        {scenes::kMenu, "UI/TopBar/Balance", "999999"},
        {scenes::kMenu, "UI/TopBar/Record", "HI 999999"},
        {scenes::kShop, "UI/TopBar/Balance", "999999"},
    };
    const EglContext context;
    Engine fonts;  // the atlas's log outlives the launches
    TextAtlas atlas("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts.log());
    for (const auto& c : cases) {
        launch({}, c.scene);
        const Text& text = *find(c.path).get<Text>();
        const int width = static_cast<int>(find(c.path).get<UiRect>()->rect().size().x);
        const int line = atlas.image(1, "9", text.fontSize, 10000, text.alignment)->height;
        const int widest = atlas.image(2, c.widest, text.fontSize, width, text.alignment)->height;
        EXPECT_EQ(widest, line) << c.path << " of scene " << c.scene << ", " << width << " wide";
    }
}

}  // namespace
}  // namespace laneshift
