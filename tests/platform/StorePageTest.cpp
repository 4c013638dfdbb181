// The store page opener takes web addresses only, and records every ask.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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
    // The scheme is matched without regard to case and must be http or https at the very start,
    // with a host after it. A space or newline anywhere spoils the address, and so does a leading
    // dash, the way command line options begin.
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
    // The refused address must appear in opened() as well: that list holds what was asked for, in
    // order, not what was shown.
    page.setAddress("ftp://example.org");
    page.open();
    EXPECT_EQ(page.opened(),
              (std::vector<std::string>{"https://example.org", "ftp://example.org"}));
    // Fatal on failure, because the next line indexes the first warning.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("ftp://example.org"), std::string::npos);
}

// Opens `page` with a stand-in opener first on PATH, a shell script running `body` with its
// output going to a file; that output (empty if it never ran: the wait is generous and measures
// nothing).
std::string openWithStandIn(StorePage& page, const std::string& body) {
    // The process id keeps test programs that run at the same time out of each other's folder.
    const auto bin =
        std::filesystem::temp_directory_path() / ("laneshift-opener-" + std::to_string(getpid()));
    std::filesystem::create_directories(bin);
    const auto got = bin / "got";
    {
        // The inner scope closes the script before it is run. Until then its text could still sit
        // in the buffer, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(bin / "xdg-open");
        // The output goes to got.tmp and is renamed when complete. A rename within one folder is
        // atomic, so the wait below, which looks for got, cannot read half an answer.
        script << "#!/bin/sh\n{ " << body << "; } > \"" << got.string() << ".tmp\"\nmv \""
               << got.string() << ".tmp\" \"" << got.string() << "\"\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    page.useSystemOpener();
    page.open();
    // PATH belongs to the whole process, so it is put back for the tests that follow.
    setenv("PATH", path.c_str(), 1);
    // Looks up to 500 times, 10 ms apart, so about 5 s at most. If the script never ran, the
    // stream below fails to open and the result is empty.
    for (int i = 0; i < 500 && !std::filesystem::exists(got); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(got);
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(bin);
    return seen;
}

TEST(StorePage, TheSystemOpenerIsHandedTheAddressAsItsOneArgument) {
    Log log;
    log.setQuietWarnings(true);
    StorePage page(log);
    // A shell would cut this address at the & and run the command inside $( ). Arriving unchanged
    // shows that no shell interpreted it on the way.
    const std::string address = "https://example.org/app?id=1&x=$(touch%20gotcha)";
    page.setAddress(address);
    // The script prints its argument count and first argument, so the expected "1|" also rules out
    // extra options or an address split in two.
    EXPECT_EQ(openWithStandIn(page, "printf '%s|%s' \"$#\" \"$1\""), "1|" + address);
    EXPECT_TRUE(log.warnings().empty());
}

TEST(StorePage, TheSystemOpenerHoldsNoneOfTheGamesFiles) {
    const auto held =
        std::filesystem::temp_directory_path() / ("laneshift-held-" + std::to_string(getpid()));
    // Opened as a library might: without close-on-exec.
    const int fd = ::open(held.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    Log log;
    StorePage page(log);
    page.setAddress("https://example.org");

    // $$ is the script's own process id, so the loop prints what each of its open descriptors
    // points to. The leading "ran" tells a script that holds no such file from one that never
    // started.
    const std::string files =
        openWithStandIn(page, "echo ran; for f in /proc/$$/fd/*; do readlink \"$f\"; done");

    ::close(fd);
    std::filesystem::remove(held);
    // Without this check an empty result would pass the search below.
    EXPECT_EQ(files.substr(0, 4), "ran\n");
    EXPECT_EQ(files.find(held.string()), std::string::npos) << files;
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
    // PATH names one empty folder, so an installed xdg-open cannot be found either.
    setenv("PATH", empty.c_str(), 1);
    page.open();
    setenv("PATH", path.c_str(), 1);
    // The folder is still empty, so a plain remove is enough.
    std::filesystem::remove(empty);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("xdg-open"), std::string::npos) << log.warnings()[0];
    EXPECT_NE(log.warnings()[0].find("xdg-utils"), std::string::npos) << log.warnings()[0];
}

}  // namespace
}  // namespace laneshift
