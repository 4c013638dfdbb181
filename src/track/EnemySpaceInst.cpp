/*
 * Places obstacles at drawn heights after an opening fill, at a quickening pace. The pause is
 * shortened after a placement and before the wait, so the first wait is already 1.955 s. An
 * unavailable template ends the obstacle loop.
 */
#include "track/EnemySpaceInst.hpp"

#include "platform/Log.hpp"

namespace laneshift {

void EnemySpaceInst::onCreate() {
    fill();
    start(enemyInst());
    start(coinInst());
    start(x2Inst());
}

bool EnemySpaceInst::fillAt(float z) {
    // Template 0 or 1, however many there are.
    const int t = random().range(0, 2);
    const float x = lane();
    const float y = height();
    Object* obstacle = templateAt(enemies, t, "enemies", "the fill");
    if (!obstacle) return false;
    obstacle->copy({x, y, z}, obstacle->rotation());
    return true;
}

Routine EnemySpaceInst::enemyInst() {
    while (placeEnemy()) {
        shortenPause();
        co_await wait(pauseTime);
    }
}

bool EnemySpaceInst::placeEnemy() {
    const int a = random().range(0, count(enemies));
    const float x = lane();
    // Tested before a height is drawn, since a mirrored obstacle keeps its template's y.
    if (a == 7) return placeMirrored(a);
    const float y = height();
    Object* obstacle = templateAt(enemies, a, "enemies", "enemyInst");
    if (!obstacle) return false;
    obstacle->copy({x, y, static_cast<float>(instPos)}, obstacle->rotation());
    return true;
}

bool EnemySpaceInst::placeMirrored(int index) {
    // Yields -1 or 0, never 1, so f is -1 or 1 with equal odds.
    const int s = random().range(-1, 1);
    const float f = s == -1 ? -1.0f : 1.0f;
    Object* obstacle = templateAt(enemies, index, "enemies", "enemyInst");
    if (!obstacle) return false;
    const Vec3 its = obstacle->position();
    obstacle->copy({f * its.x, its.y, static_cast<float>(instPos)}, obstacle->rotation());
    return true;
}

void EnemySpaceInst::shortenPause() {
    // The test comes before the subtraction: 0.83 still passes and becomes 0.785, where the pause
    // stays.
    if (pauseTime > 0.8f) pauseTime -= 0.045f;
    log(formatNumber(pauseTime));
}

}  // namespace laneshift
