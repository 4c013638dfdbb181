// The browser's animation frames paced at the target rate: any display's refresh rate, jitter,
// and stalls cut to 0.1 s.
#include <gtest/gtest.h>

#include "app/FramePacer.hpp"

namespace laneshift {
namespace {

struct Played {
    int frames = 0;
    double gameSeconds = 0;
};

// Ten seconds of animation frames at `refresh` Hz, each `jitter` seconds late on every other.
Played playTenSeconds(FramePacer& pacer, double refresh, int target, double jitter = 0) {
    Played run;
    for (int call = 0; call < 10 * refresh; ++call) {
        const double now = 50.0 + call / refresh + (call % 2 ? jitter : 0);
        if (auto seconds = pacer.next(now, target)) {
            ++run.frames;
            run.gameSeconds += *seconds;
        }
    }
    return run;
}

TEST(FramePacer, PlaysTheTargetRateOnAnyFasterDisplay) {
    struct Case {
        double refresh;
        int target;
        double jitter;
    };
    for (const Case c : {Case{60, 60, 0}, Case{120, 60, 0}, Case{144, 60, 0}, Case{75, 60, 0},
                         Case{240, 30, 0}, Case{60, 60, 0.003}, Case{144, 60, 0.002}}) {
        FramePacer pacer;
        const Played run = playTenSeconds(pacer, c.refresh, c.target, c.jitter);
        SCOPED_TRACE(testing::Message() << c.refresh << " Hz, target " << c.target);
        EXPECT_NEAR(run.frames, 10 * c.target, 2);
        EXPECT_NEAR(run.gameSeconds, 10.0, 0.05);
    }
}

TEST(FramePacer, ASlowerDisplayPlaysEveryCallWithItsRealTime) {
    FramePacer pacer;
    const Played run = playTenSeconds(pacer, 30, 60);
    EXPECT_EQ(run.frames, 300);
    EXPECT_NEAR(run.gameSeconds, 10.0, 0.05);
}

TEST(FramePacer, AStallCountsAsATenthOfASecondAndRestartsTheSchedule) {
    FramePacer pacer;
    EXPECT_DOUBLE_EQ(*pacer.next(10.0, 60), 1.0 / 60);
    EXPECT_FALSE(pacer.next(10.001, 60));
    EXPECT_DOUBLE_EQ(*pacer.next(13.0, 60), 0.1);  // a hidden tab for three seconds
    EXPECT_FALSE(pacer.next(13.005, 60));          // no race to catch up
    EXPECT_NEAR(*pacer.next(13.0 + 1.0 / 60, 60), 1.0 / 60, 1e-9);
}

}  // namespace
}  // namespace laneshift
