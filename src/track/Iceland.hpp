#pragma once

#include <optional>

#include "track/Spawner.hpp"

namespace laneshift {

// The islands map's spawner: islands, and with three island templates or more now and then a
// plate, placed 140 ahead for the whole run.
class Iceland : public Spawner<Iceland> {
public:
    std::vector<Object*> icelands;  // island templates
    std::vector<Object*> plates;    // plate templates
    FIELDS(Iceland, icelands, plates)

    void onCreate() override { start(game()); }

private:
    Routine game();
    // Places a plate or an island; the seconds to wait after it, or none when there is nothing
    // to copy.
    std::optional<double> placePiece();
    std::optional<double> placePlate();
    std::optional<double> placeIsland();
};

}  // namespace laneshift
