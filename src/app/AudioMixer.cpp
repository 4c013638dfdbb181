#include "app/AudioMixer.hpp"

#include <SDL.h>

#include "platform/Engine.hpp"
#include "platform/SoundSource.hpp"

namespace laneshift {

namespace {

constexpr int kChannels = 16;

bool tryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

AudioMixer::AudioMixer(std::filesystem::path sounds, Log& log)
    : sounds_(std::move(sounds)), log_(&log) {
    open_ = openDevice();
    if (open_) Mix_AllocateChannels(kChannels);
}

AudioMixer::~AudioMixer() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (const auto& [name, chunk] : clips_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::openDevice() {
    if (tryOpen()) return true;
    log_->warn("audio",
               std::string("no audio device (") + Mix_GetError() + "): the game runs silent");
    // SDL gives up on a machine without a sound card; its dummy driver keeps the mixing path the
    // same, silently.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    return tryOpen();
}

void AudioMixer::afterFrame(Engine& engine) {
    const auto& played = engine.playback().sounds();
    for (; seen_ < played.size(); ++seen_) {
        // Only this frame's: a mixer made late does not replay the past.
        if (!open_ || paused_ || played[seen_].frame != engine.time().frame()) continue;
        Mix_Chunk* chunk = clip(played[seen_].clip);
        if (!chunk) continue;
        // The source may be gone already (destroyed in the frame it played): full volume then.
        const Object* object = engine.scene().find(played[seen_].object);
        const auto* source = object ? object->get<SoundSource>() : nullptr;
        const float volume = source ? source->volume : 1.0f;
        // The volume goes on the channel before it plays: the mixer thread starts at once.
        int channel = Mix_GroupAvailable(-1);
        if (channel < 0) channel = Mix_GroupOldest(-1);
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        Mix_PlayChannel(channel, chunk, 0);
    }
}

std::filesystem::path AudioMixer::fileOf(const std::string& name) const {
    const std::filesystem::path relative(name);
    for (const auto& part : relative)
        if (part == "..") return {};
    if (relative.is_absolute()) return {};
    if (relative.has_extension()) return sounds_ / relative;
    for (const char* extension : {".wav", ".ogg"}) {
        auto file = sounds_ / relative;
        file += extension;
        if (std::filesystem::exists(file)) return file;
    }
    return {};
}

Mix_Chunk* AudioMixer::clip(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const std::filesystem::path file = fileOf(name);
    Mix_Chunk* chunk = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
    if (!chunk)
        log_->warn("audio", "clip \"" + name + "\" is not a sound file under " + sounds_.string() +
                                ": it plays silent");
    clips_[name] = chunk;
    return chunk;
}

void AudioMixer::setPaused(bool paused) {
    paused_ = paused;
    if (!open_) return;
    paused ? Mix_Pause(-1) : Mix_Resume(-1);
}

}  // namespace laneshift
