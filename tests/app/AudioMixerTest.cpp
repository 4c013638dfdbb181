// Sounds the game plays, mixed through SDL_mixer: captured with SDL's disk driver, which writes
// the mixed stream to a file, and no audio device at all is a silent game, said once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/AudioMixer.hpp"
#include "platform/SoundSource.hpp"
#include "support/TestScene.hpp"

namespace laneshift {
namespace {

const std::filesystem::path kSounds = LANESHIFT_SOURCE_DIR "/assets/sounds";

// Three sources: the coin clip, the same muted by its source's volume, and one with no file.
const char* const kScene = R"({"objects": [
    {"name": "Coin", "components": [{"type": "SoundSource", "clip": "coin"}]},
    {"name": "Quiet", "components": [{"type": "SoundSource", "clip": "coin.wav", "volume": 0}]},
    {"name": "Gone", "components": [{"type": "SoundSource", "clip": "no-such-clip"}]}]})";

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture_ = std::filesystem::temp_directory_path() /
                   ("laneshift-audio-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);
        test::loadText(engine_, kScene);
        test::runFrames(engine_, 1);
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::filesystem::remove(capture_);
    }

    // Plays the source on `object`, then lets the mixer run a while; the loudest sample heard.
    int loudestAfterPlaying(const char* object) {
        int loudest = 0;
        test::runFrames(engine_, 1);
        {
            AudioMixer mixer(kSounds, engine_.log());
            EXPECT_TRUE(mixer.open());
            // As a behaviour would during the frame just played.
            engine_.scene().find(object)->get<SoundSource>()->play();
            mixer.afterFrame(engine_);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        std::ifstream in(capture_, std::ios::binary);
        for (std::int16_t sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        return loudest;
    }

    std::filesystem::path capture_;
    Engine engine_;
};

TEST_F(AudioMixerTest, APlayedClipIsHeardAtItsSourcesVolume) {
    EXPECT_GT(loudestAfterPlaying("Coin"), 3000);
    EXPECT_EQ(loudestAfterPlaying("Quiet"), 0);
    EXPECT_TRUE(engine_.log().warnings().empty());
}

TEST_F(AudioMixerTest, AMissingClipIsSilentAndSaidOnce) {
    EXPECT_EQ(loudestAfterPlaying("Gone"), 0);
    ASSERT_EQ(engine_.log().warnings().size(), 1u);
    EXPECT_NE(engine_.log().warnings()[0].find("\"no-such-clip\""), std::string::npos);
}

TEST_F(AudioMixerTest, NoAudioDeviceRunsSilentWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine_.log().setQuietWarnings(true);
    {
        AudioMixer mixer(kSounds, engine_.log());
        engine_.scene().find("Coin")->get<SoundSource>()->play();
        mixer.afterFrame(engine_);
    }
    ASSERT_EQ(engine_.log().warnings().size(), 1u);
    EXPECT_NE(engine_.log().warnings()[0].find("no audio device"), std::string::npos);
    EXPECT_NE(engine_.log().warnings()[0].find("runs silent"), std::string::npos);
}

}  // namespace
}  // namespace laneshift
