#pragma once

#include <SDL_mixer.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace laneshift {

class Engine;
class Log;

// Mixes the sounds the game plays through SDL_mixer, clips read once from the sounds folder. No
// audio device (a server, CI) is no error: the game runs silent, said once as an engine warning.
class AudioMixer {
public:
    AudioMixer(std::filesystem::path sounds, Log& log);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    // Plays what the engine's last frame played; call after every frame.
    void afterFrame(Engine& engine);
    // Holds every playing sound where it is and plays nothing new (the window lost its focus), or
    // lets them go on.
    void setPaused(bool paused);
    // Whether sound reaches a device (the dummy driver counts: the mixing still runs).
    bool open() const { return open_; }

private:
    bool openDevice();
    Mix_Chunk* clip(const std::string& name);
    std::filesystem::path fileOf(const std::string& name) const;

    std::filesystem::path sounds_;
    Log* log_;
    bool open_ = false;
    bool paused_ = false;                      // what plays meanwhile is not heard
    std::size_t seen_ = 0;                     // entries of the engine's sound record played
    std::map<std::string, Mix_Chunk*> clips_;  // null: the clip is missing (warned once)
};

}  // namespace laneshift
