#pragma once

#include "menus/ManagerAudio.hpp"
#include "platform/Component.hpp"
#include "platform/Object.hpp"

namespace laneshift {

// Asks before the settings screen erases progress, the one action a player cannot take back.
class EraseConfirm : public Component {
public:
    Object* question = nullptr;            // the yes/no panel
    ManagerAudio* managerAudio = nullptr;  // whose undoProgress a yes calls
    FIELDS(EraseConfirm, question, managerAudio)
    METHODS(EraseConfirm, ask, yes, no)

    void ask();
    // Closes the question and erases.
    void yes();
    void no();

private:
    void setAsking(bool asking);
};

}  // namespace laneshift
