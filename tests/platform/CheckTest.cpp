// Checks of programming errors: their handler can be swapped, and a check never replaces the
// warning that a release build gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Check.hpp"
#include "platform/Engine.hpp"
#include "platform/Object.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

// A check handler is a plain function pointer and can't carry state, so the failures are collected
// in this global. SetUp empties it before each test.
std::vector<std::string> failures;

void noteFailure(const char* condition, const char* message, const char*, int line) {
    failures.push_back(std::string(message) + " (" + condition + ")");
    EXPECT_GT(line, 0);
}

class Pinger : public Component {
public:
    // METHODS makes `ping` known by name to callLater. "pong" is left out, which is what the
    // second test relies on.
    FIELDS(Pinger)
    METHODS(Pinger, ping)
    void ping() {}
};

class Checks : public ::testing::Test {
protected:
    void SetUp() override {
        failures.clear();
        previous_ = setCheckHandler(&noteFailure);
    }
    // The handler is shared by the whole process, so the one found in SetUp has to be put back, or
    // later tests would report their failed checks to noteFailure.
    void TearDown() override { setCheckHandler(previous_); }

private:
    CheckHandler previous_ = nullptr;
};

TEST_F(Checks, AFailedCheckReachesTheSwappedHandler) {
    // Calling checkFailed directly, without the macro, makes this part work whether checks are
    // compiled in or not.
    checkFailed("a == b", "values differ", __FILE__, __LINE__);
    EXPECT_EQ(failures, std::vector<std::string>{"values differ (a == b)"});
    LS_CHECK(1 + 1 == 2, "arithmetic");
    EXPECT_EQ(failures.size(), 1u) << "a check that holds calls nothing";
}

TEST_F(Checks, AnUnknownDelayedCallIsAWarningAndInCheckedBuildsAFailedCheck) {
    Engine engine;
    test::loadText(engine, R"({"objects": [{"name": "A", "components": [{"type": "Pinger"}]}]})");
    Component& caller = *engine.scene().find("A")->get<Pinger>();
    caller.callLater("ping", 1);
    EXPECT_TRUE(engine.log().warnings().empty());
    caller.callLater("pong", 1);
    ASSERT_EQ(engine.log().warnings().size(), 1u);
    EXPECT_NE(engine.log().warnings()[0].find("\"pong\""), std::string::npos);
#ifdef LANESHIFT_CHECKS
    // The "(false)" is the condition text passed with the check, appended by noteFailure. The
    // warning asserted above comes in both builds.
    EXPECT_EQ(failures, std::vector<std::string>{"callLater names an unknown method (false)"});
#else
    EXPECT_TRUE(failures.empty());
#endif
}

}  // namespace
}  // namespace laneshift
