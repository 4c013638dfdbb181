// The store page opener takes web addresses only, and records every ask.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/Log.hpp"
#include "platform/StorePage.hpp"

namespace laneshift {
namespace {

TEST(StorePage, OnlyWebAddressesWithAHostAreOpenable) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.laneshift.game", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"-https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(StorePage::openable(c.address), c.openable) << c.address;
}

TEST(StorePage, EveryAskIsRecordedAndARefusedOneWarns) {
    Log log;
    log.setQuietWarnings(true);
    StorePage page(log);
    page.setAddress("https://example.org");
    page.open();
    page.setAddress("ftp://example.org");
    page.open();
    EXPECT_EQ(page.opened(),
              (std::vector<std::string>{"https://example.org", "ftp://example.org"}));
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("ftp://example.org"), std::string::npos);
}

TEST(StorePage, AMissingOpenerIsOneWarningNamingIt) {
    Log log;
    log.setQuietWarnings(true);
    StorePage page(log);
    page.setAddress("https://example.org");
    page.useSystemOpener();
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const auto empty = std::filesystem::temp_directory_path() /
                       ("laneshift-no-opener-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    setenv("PATH", empty.c_str(), 1);
    page.open();
    setenv("PATH", path.c_str(), 1);
    std::filesystem::remove(empty);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("xdg-open"), std::string::npos) << log.warnings()[0];
    EXPECT_NE(log.warnings()[0].find("xdg-utils"), std::string::npos) << log.warnings()[0];
}

}  // namespace
}  // namespace laneshift
