/*
 * Feeds the track from several routines, some started at creation and some by timers. Each
 * obstacle routine places one copy, waits and repeats, and ends the first time a drawn template is
 * unavailable. One timer sets the flag that lets the main obstacle routine draw from
 * additionalEnemies; the other starts a separate stream from newEnemies.
 */
#include "track/EnemyInst.hpp"
#include "game/Maps.hpp"

namespace laneshift {

void EnemyInst::onCreate() {
    // Without obstacle templates the track is left to coins and multipliers.
    if (!enemies.empty()) {
        fill();
        start(enemyInst());
    }
    start(coinInst());
    start(x2Inst());
    // Looked up by name, so renaming the method means changing this string too.
    callLater("startNewEnemies", 25);
    if (!additionalEnemies.empty()) callLater("startAdditionalEnemies", 10);
}

void EnemyInst::startNewEnemies() {
    if (rules::hasLateObstacles(sceneIndex())) start(newEnemiesIns());
}

bool EnemyInst::fillAt(float z) {
    const float x = lane();
    Object* first = templateAt(enemies, 0, "enemies", "the fill");
    if (!first) return false;
    copyOnLane(*first, x, z);
    return true;
}

Routine EnemyInst::enemyInst() {
    while (placeEnemy()) co_await wait(pauseTime);
}

bool EnemyInst::placeEnemy() {
    const int templates = count(enemies);
    const int a = biasedPick(templates);
    // Drawn before the branch, so it goes unused when the obstacle keeps its template's place.
    const float x = lane();
    if (templates >= 2) return a <= 1 ? placeOnLane(a, x) : placeOwnOrAdditional(a);
    // A single template: the roof map puts it on the drawn lane, every other map where it stands.
    return !rules::isRoof(sceneIndex()) ? placeOwnOrAdditional(0) : placeOnLane(0, x);
}

bool EnemyInst::placeOnLane(int index, float x) {
    Object* obstacle = templateAt(enemies, index, "enemies", "enemyInst");
    if (!obstacle) return false;
    copyOnLane(*obstacle, x, static_cast<float>(instPos));
    return true;
}

bool EnemyInst::placeOwnOrAdditional(int index) {
    // Yields 0, 1 or 2, so once additional obstacles are open they take about one of these
    // placements in three.
    const int c = random().range(0, 3);
    if (c == 1 && additionalOpen()) return placeAdditional();
    Object* obstacle = templateAt(enemies, index, "enemies", "enemyInst");
    if (!obstacle) return false;
    copyInPlace(*obstacle, static_cast<float>(instPos));
    return true;
}

bool EnemyInst::additionalOpen() const {
    // Either the timer flag with templates to draw from, or a map whose rule bypasses the flag.
    return (instNewEnemies && !additionalEnemies.empty()) ||
           rules::additionalAlwaysOpen(sceneIndex());
}

bool EnemyInst::placeAdditional() {
    const int g = random().range(0, count(additionalEnemies));
    Object* obstacle = templateAt(additionalEnemies, g, "additionalEnemies", "enemyInst");
    if (!obstacle) return false;
    // With instPos at 100 this is z 88, 12 short of the ordinary obstacles.
    copyInPlace(*obstacle, static_cast<float>(instPos - 12));
    return true;
}

Routine EnemyInst::newEnemiesIns() {
    while (placeNewEnemy()) co_await wait(5);
}

bool EnemyInst::placeNewEnemy() {
    const int n = random().range(0, count(newEnemies));
    Object* obstacle = templateAt(newEnemies, n, "newEnemies", "newEnemiesIns");
    if (!obstacle) return false;
    copyInPlace(*obstacle, static_cast<float>(instPos - 12));
    return true;
}

}  // namespace laneshift
