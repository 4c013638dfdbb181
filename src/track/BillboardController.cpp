/*
 * Applies one rule to contacts and trigger entries alike, destroying the other object and leaving
 * the billboard itself in place.
 */
#include "track/BillboardController.hpp"

#include <algorithm>
#include <string>

#include "game/Labels.hpp"
#include "platform/Object.hpp"
#include "track/Names.hpp"

namespace laneshift {

void BillboardController::onContact(Object& other) { clear(other); }

void BillboardController::onTriggerEnter(Object& other) { clear(other); }

void BillboardController::clear(Object& other) {
    // Works on a lowercased copy, ASCII letters only, so the object keeps its name and the label
    // fragments must be lowercase to match.
    std::string name = other.name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    if (!contains(name, labels::kPlayer) && !contains(name, labels::kGround)) other.destroy();
}

}  // namespace laneshift
