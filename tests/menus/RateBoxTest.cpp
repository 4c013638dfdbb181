// The rating prompt's three answers, on the real menu at its third start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/Menu.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// Brings the menu to the start at which the rating prompt appears, then checks what each answer
// stores, opens and hides. The launch counts as the first menu start and the two visits as the
// second and third.
class RateBoxTest : public test::SceneTest {
protected:
    void SetUp() override {
        launch();
        visit(0);
        visit(0);
        ASSERT_TRUE(shown("UI/RateUs"));
    }
};

TEST_F(RateBoxTest, EveryAnswerClosesThePrompt) {
    struct Case {
        const char* button;
        int rated;
        std::vector<std::string> opened;
    };
    const std::string page = "https://example.org/laneshift";
    // "Rate" and "Never" both store 1, but only "Rate" opens the page; "Later" leaves the pref at
    // 0.
    const Case cases[] = {
        {"Rate", 1, {page}},
        {"Later", 0, {}},
        {"Never", 1, {}},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once; repeating it gives each answer a newly
        // launched menu with the prompt open.
        SetUp();
        e().storePage().setAddress(page);
        press(std::string("UI/RateUs/") + c.button);
        EXPECT_FALSE(shown("UI/RateUs")) << c.button;
        EXPECT_FALSE(shown("UI/BgRateUs")) << c.button;
        EXPECT_EQ(pref("rated"), c.rated) << c.button;
        EXPECT_EQ(e().storePage().opened(), c.opened) << c.button;
        EXPECT_EQ(Menu::remindCnt, 3) << c.button;
    }
}

TEST_F(RateBoxTest, AnAddressThatIsNotAWebPageIsRefusedButTheAnswerCounts) {
    e().storePage().setAddress("file:///etc/passwd");
    press("UI/RateUs/Rate");
    EXPECT_EQ(pref("rated"), 1);
    // This must stop the test on failure, because the next line indexes the first warning.
    ASSERT_EQ(e().log().warnings().size(), 1u);
    EXPECT_NE(e().log().warnings()[0].find("[store page]"), std::string::npos);
}

}  // namespace
}  // namespace laneshift
