/*
 * Places one obstacle, waits and repeats, until a drawn template is unavailable.
 */
#include "track/DinoInst.hpp"

namespace laneshift {

Routine DinoInst::enemyInst() {
    while (placeEnemy()) co_await wait(pauseTime);
}

bool DinoInst::placeEnemy() {
    const int a = biasedPick(count(enemies));
    const float x = lane();
    Object* obstacle = templateAt(enemies, a, "enemies", "enemyInst");
    if (!obstacle) return false;
    // With instPos at 100, templates 0 and 1 go to z 110 and the others to z 100.
    if (a <= 1)
        copyOnLane(*obstacle, x, static_cast<float>(instPos + 10));
    else
        copyInPlace(*obstacle, static_cast<float>(instPos));
    return true;
}

}  // namespace laneshift
