// The game's own turn and slerp: glm's results (to a float's last bits), with sines taken in
// double so that every build rounds them alike.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/Types.hpp"

namespace laneshift {
namespace {

void expectNear(Quat got, Quat expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[i], 2e-7f) << "component " << i;
}

TEST(Rotation, TurnsLikeGlm) {
    for (const float degrees : {0.0f, 1.0f, 45.0f, 90.0f, -137.5f, 180.0f, 359.0f, 720.5f})
        for (const Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, glm::normalize(Vec3{1, 2, -3})}) {
            SCOPED_TRACE(degrees);
            expectNear(turnAbout(glm::radians(degrees), axis),
                       glm::angleAxis(glm::radians(degrees), axis));
        }
}

TEST(Rotation, SlerpsLikeGlmTheShorterWay) {
    const Quat from = eulerDegrees({10, 20, 30});
    struct Case {
        Quat to;
        float t;
    };
    for (const Case c :
         {Case{eulerDegrees({0, 170, 0}), 0.25f}, Case{eulerDegrees({80, 0, 10}), 0.5f},
          Case{-eulerDegrees({0, 0, 90}), 0.75f},          // the same rotation negated
          Case{eulerDegrees({10, 20, 30.001f}), 0.5f}}) {  // glm's straight blend
        SCOPED_TRACE(c.t);
        expectNear(slerpRotation(from, c.to, c.t), glm::slerp(from, c.to, c.t));
    }
    expectNear(slerpRotation(from, eulerDegrees({0, 90, 0}), 0), from);
}

}  // namespace
}  // namespace laneshift
