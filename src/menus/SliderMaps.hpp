#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/Maps.hpp"
#include "platform/Component.hpp"
#include "platform/Object.hpp"
#include "platform/Text.hpp"

namespace laneshift {

// The menu's map carousel: one map shown at a time, left and right with wrap-around, the selected
// map kept for the whole launch. At each menu start it turns stored records into unlocks, lifts
// the locked panels of open maps and announces newly available maps once each.
class SliderMaps : public Component {
public:
    std::vector<Object*> maps;  // one preview per map, in map-index order
    std::vector<Object*>
        panelsClosed;            // locked panels: roof, arctic, desert, village, space, islands
    static std::int32_t currId;  // the selected map; outlives scene loads
    Text* newLevelAvailable = nullptr;  // the notice line, shown or hidden as a whole
    FIELDS(SliderMaps, maps, panelsClosed, newLevelAvailable)
    METHODS(SliderMaps, left, right, cleanText, buySpace, buyIclands, checkAvailableMaps)

    void onStart() override;
    // The menu's record key and the preview of the selected map.
    void onFrame() override;

    void left();
    void right();
    void cleanText() {}
    // Grants the space map, then announces space and islands.
    void buySpace();
    // Grants the islands map, then announces space and islands.
    void buyIclands();
    // The record thresholds.
    void checkAvailableMaps();

private:
    void firstRankNotice();
    void recordMapNotices();
    void spaceNotice();
    void iclandsNotice();
    void grant(const MapRow& map);
    void announce(const MapRow& map);
    void notice(std::string_view text, std::string_view flag);
    void setNoticeShown(bool shown);
};

}  // namespace laneshift
