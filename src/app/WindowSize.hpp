#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>

namespace laneshift {

// The window in screen points (where pointer events land) and in pixels (what GL draws into).
inline glm::ivec2 windowSize(SDL_Window* window) {
    glm::ivec2 size;
    SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

inline glm::ivec2 drawableSize(SDL_Window* window) {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

}  // namespace laneshift
