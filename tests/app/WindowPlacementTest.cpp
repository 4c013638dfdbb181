// The window's saved size and place, fitted to the displays there are.
#include "app/WindowPlacement.hpp"

#include <gtest/gtest.h>

namespace laneshift {
namespace {

TEST(WindowPlacement, ASavedPlaceOrSizeOffTheDisplayIsFittedToItAndSaidSo) {
    const std::vector<ScreenRect> displays = {{0, 0, 1920, 1080}, {1920, -200, 1280, 1024}};
    struct Case {
        WindowPlacement saved;
        WindowPlacement fitted;
        bool said;
    };
    const int centred = WindowPlacement::kCentred;
    const Case cases[] = {
        {{540, 960, centred, centred}, {540, 960, centred, centred}, false},
        {{540, 960, 100, 50}, {540, 960, 100, 50}, false},
        {{540, 960, 2000, -150}, {540, 960, 2000, -150}, false},  // on the second display
        {{540, 960, 100000, 50}, {540, 960, 1380, 50}, true},     // off to the right
        {{540, 960, -31072, 50}, {540, 960, 0, 50}, true},        // off to the left
        {{540, 960, 1800, 500}, {540, 960, 1380, 120}, true},     // hangs over the edges
        {{5000, 4000, centred, centred}, {1920, 1080, centred, centred}, true},  // too large
        {{5000, 4000, 2000, 0}, {1280, 1024, 1920, -200}, true},  // too large for the second
    };
    for (const Case& c : cases) {
        WindowPlacement placement = c.saved;
        const auto said = placement.fitTo(displays);
        EXPECT_EQ(said.has_value(), c.said) << said.value_or("");
        EXPECT_EQ(placement.width, c.fitted.width);
        EXPECT_EQ(placement.height, c.fitted.height);
        EXPECT_EQ(placement.x, c.fitted.x) << c.saved.x;
        EXPECT_EQ(placement.y, c.fitted.y) << c.saved.y;
    }
    WindowPlacement off{540, 960, 100000, 50};
    EXPECT_EQ(off.fitTo(displays),
              "the window's saved size and place (540 x 960 at 100000, 50) do not fit the display "
              "(1920 x 1080 at 0, 0): using 540 x 960 at 1380, 50");
    EXPECT_FALSE(off.fitTo({})) << "no display known: nothing to fit to";
}

}  // namespace
}  // namespace laneshift
