/*
 * Repeats a draw, a copy and a wait; the placement itself returns the length of the wait, and an
 * empty result ends the loop.
 */
#include "track/Iceland.hpp"

namespace laneshift {

Routine Iceland::game() {
    while (const std::optional<double> pause = placePiece()) co_await wait(*pause);
}

std::optional<double> Iceland::placePiece() {
    const int k = random().range(0, count(icelands));
    // With three islands, k is 2 one time in three and r is then 1 half the time, so one piece in
    // six is a plate.
    const int r = random().range(0, k);
    return r != 0 ? placePlate() : placeIsland();
}

std::optional<double> Iceland::placePlate() {
    const int p = random().range(0, count(plates));
    Object* plate = templateAt(plates, p, "plates", "game");
    if (!plate) return std::nullopt;
    copyInPlace(*plate, 140);
    return 1.0;
}

std::optional<double> Iceland::placeIsland() {
    const int i = random().range(0, count(icelands));
    Object* island = templateAt(icelands, i, "icelands", "game");
    if (!island) return std::nullopt;
    // Added to the template's own z, unlike the plate's fixed 140.
    copyInPlace(*island, island->position().z + 140);
    return 2.4;
}

}  // namespace laneshift
