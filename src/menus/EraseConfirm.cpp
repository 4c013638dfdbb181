/*
 * Puts a question before the erase: ask only opens the panel, and of the two answers only yes
 * erases.
 */
#include "menus/EraseConfirm.hpp"

namespace laneshift {

void EraseConfirm::ask() { setAsking(true); }

void EraseConfirm::yes() {
    setAsking(false);
    if (managerAudio) managerAudio->undoProgress();
}

void EraseConfirm::no() { setAsking(false); }

void EraseConfirm::setAsking(bool asking) {
    if (question) question->setActive(asking);
}

}  // namespace laneshift
