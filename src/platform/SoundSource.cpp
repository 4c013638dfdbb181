/*
 * Records a play request with its frame, object path and clip, unless silenced.
 */
#include "platform/SoundSource.hpp"

#include "platform/Engine.hpp"

namespace laneshift {

void SoundSource::play() {
    if (!enabled || !object().activeInHierarchy()) return;
    engine().playback().recordSound(time().frame(), object().path(), clip);
}

}  // namespace laneshift
