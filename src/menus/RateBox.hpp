#pragma once

#include "platform/Component.hpp"
#include "platform/Object.hpp"

namespace laneshift {

// The rating prompt of the main menu, with its three answers; each one closes the prompt and its
// dimming background.
class RateBox : public Component {
public:
    Object* bg = nullptr;  // the dimming background behind the prompt
    FIELDS(RateBox, bg)
    METHODS(RateBox, rate, remindLater, remindNewer)

    // Opens the app's store page; never asks again.
    void rate();
    // Asks again at the third menu start of the next launch.
    void remindLater();
    // Never asks again.
    void remindNewer();

private:
    void close();
};

}  // namespace laneshift
