#pragma once

#include <SDL.h>

#include <glm/glm.hpp>

#include "app/UiPainter.hpp"

namespace laneshift {

class DemoAds;

// The demo advertising as the player sees it, over everything else: the full-screen
// advertisement with its words, countdown and buttons, and the banner strip along the bottom.
void addAds(UiPainter& painter, const DemoAds& ads);

// While an advertisement is on screen it takes every pointer event and key press (the keys'
// swipes): a release on one of its buttons presses it. True when the event was taken. `windowSize`
// in SDL's window coordinates.
bool routeToAd(DemoAds& ads, const SDL_Event& event, glm::ivec2 windowSize);

}  // namespace laneshift
