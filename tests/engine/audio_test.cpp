/*
 * Tests SdlAudioPlayer on a real SDL_mixer with SDL's dummy driver, so no sound hardware is
 * needed. The fixture writes small sound files to a temporary folder and gives the player that
 * folder to search. Tests act through the player, then often ask the mixer itself what is playing,
 * how loud and with which samples. The mixer's state is shared by the whole process, so tests that
 * need another driver first destroy the fixture's player.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/SdlAudioPlayer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningLog.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

eng::AssetResolver assetsIn(const std::string& folder) {
    eng::AssetResolver assets;
    assets.setSearchPaths({folder});
    return assets;
}

// A 16-bit mono PCM WAV holding a quiet 440 Hz tone.
void writeToneWav(const fs::path& path, double seconds) {
    constexpr std::uint32_t kRate = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    std::string bytes;
    // Writes the lowest byte first, as WAV requires, whatever the machine's own byte order:
    // put(16, 4) gives 10 00 00 00 in hex.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    bytes += "RIFF";
    // This size counts all that follows the first 8 bytes: 4 for "WAVE", 24 for the format block
    // and 8 for the data header make 36, plus 2 bytes a sample. One second gives 36 + 44100 =
    // 44136.
    put(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kRate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three must agree
    // with 16-bit mono.
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double phase = 2 * std::numbers::pi * 440.0 * i / kRate;
        // Negative samples wrap to their two's complement bits in the cast: -4000 becomes 61536,
        // written as the bytes 60 F0.
        put(static_cast<std::uint16_t>(std::lround(4000 * std::sin(phase))), 2);
    }
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Volumes of the mixer channels that are playing, lowest first.
std::vector<int> playingVolumes() {
    std::vector<int> volumes;
    // Passing -1 only asks, both for the number of channels and for a volume; any other value
    // would change the mixer under test.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel)) volumes.push_back(Mix_Volume(channel, -1));
    // Sorted so that tests need not know which channel an effect was given.
    std::sort(volumes.begin(), volumes.end());
    return volumes;
}

class SdlAudioPlayerTest : public testing::Test {
protected:
    // The driver must be chosen before the player is built. Setting it for each test also undoes
    // the drivers that the last two tests put in its place.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        writeToneWav(folder_.path() / "tone.wav", 1.0);
        writeToneWav(folder_.path() / "blip.wav", 0.02);
        std::ofstream(folder_.path() / "broken.wav") << "RIFF but not really a sound";
        player_ = std::make_unique<SdlAudioPlayer>(assetsIn(folder_.path().string()));
        ASSERT_FALSE(player_->isSilent());
        ASSERT_TRUE(log_.lines.empty());
    }

    // Members are destroyed in reverse order, so the player goes before the log and the folder
    // that holds its sounds.
    testing_support::TempFolder folder_;
    testing_support::WarningLog log_;
    std::unique_ptr<SdlAudioPlayer> player_;
};

TEST_F(SdlAudioPlayerTest, EffectsGetUniqueIdsAndStopOneByOneOrAll) {
    // More effects than the mixer starts with channels for.
    std::vector<unsigned> ids;
    // Looping keeps all 20 sounding until they are stopped, so the counts below do not depend on
    // how fast the test runs.
    for (int i = 0; i < 20; ++i) ids.push_back(player_->playEffect("tone.wav", true));
    EXPECT_NE(ids.front(), 0u);
    // Sorted and without equal neighbours means strictly rising, so no id occurs twice. As the
    // first is not 0, none is 0, the value playEffect returns when it fails.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(Mix_Playing(-1), 20);

    player_->stopEffect(ids[5]);
    EXPECT_FALSE(player_->isEffectPlaying(ids[5]));
    EXPECT_TRUE(player_->isEffectPlaying(ids[4]));
    EXPECT_TRUE(player_->isEffectPlaying(ids[6]));
    EXPECT_EQ(Mix_Playing(-1), 19);

    player_->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(std::none_of(ids.begin(), ids.end(),
                             [this](unsigned id) { return player_->isEffectPlaying(id); }));
}

TEST_F(SdlAudioPlayerTest, IdOfAFinishedEffectDoesNotStopTheOneOnItsChannel) {
    const unsigned blip = player_->playEffect("blip.wav");
    ASSERT_NE(blip, 0u);
    // The effect ends in real time on the mixer's side, so the test polls for it; the deadline
    // turns a hang into a failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (player_->isEffectPlaying(blip) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(player_->isEffectPlaying(blip));

    const unsigned loop = player_->playEffect("tone.wav", true);  // takes the freed channel
    // An id must stand for one playing of an effect, not for its channel. Otherwise this late stop
    // would silence the loop.
    player_->stopEffect(blip);
    EXPECT_TRUE(player_->isEffectPlaying(loop));
}

// The samples of the one effect sounding now.
std::vector<Uint8> soundingSamples() {
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel)) {
            const Mix_Chunk* chunk = Mix_GetChunk(channel);
            // Copies the bytes, because the chunk is not the test's own and need not outlive the
            // effect. With nothing playing the result is empty.
            return {chunk->abuf, chunk->abuf + chunk->alen};
        }
    return {};
}

// Many effects played once each keep no more decoded than the player's
// size, never letting go of one still sounding; one let go plays again with
// the same samples.
TEST_F(SdlAudioPlayerTest, DecodedEffectsStayWithinTheirSizeAndComeBackTheSame) {
    constexpr int kEffects = 12;  // a second each: more than is kept
    for (int i = 0; i < kEffects; ++i)
        writeToneWav(folder_.path() / ("praise_" + std::to_string(i) + ".wav"), 1.0 + 0.01 * i);
    player_->playEffect("praise_0.wav");
    const std::vector<Uint8> first = soundingSamples();
    player_->stopAllEffects();
    const unsigned looping = player_->playEffect("tone.wav", true);
    for (int i = 1; i < kEffects; ++i) {
        // Stopped at once, so apart from the loop no earlier effect is still sounding when the
        // next one needs room.
        player_->stopEffect(player_->playEffect("praise_" + std::to_string(i) + ".wav"));
        EXPECT_LE(player_->decodedEffectBytes(), SdlAudioPlayer::kKeptEffectBytes);
    }
    EXPECT_TRUE(player_->isEffectPlaying(looping));

    player_->stopAllEffects();
    EXPECT_NE(player_->playEffect("praise_0.wav"), 0u);
    EXPECT_EQ(soundingSamples(), first);
    EXPECT_TRUE(log_.lines.empty());
}

TEST_F(SdlAudioPlayerTest, EffectsVolumeIsClampedAndAppliesToPlayingAndLaterEffects) {
    // Values outside 0 to 1 are pulled to the nearer end, and 0.25 passes unchanged.
    for (const auto& [set, expected] : {std::pair{2.0f, 1.0f}, {-0.5f, 0.0f}, {0.25f, 0.25f}}) {
        player_->setEffectsVolume(set);
        EXPECT_FLOAT_EQ(player_->getEffectsVolume(), expected) << "set " << set;
    }
    player_->setEffectsVolume(1.0f);
    player_->playEffect("tone.wav", true);
    player_->setEffectsVolume(0.5f);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{64}));

    // The last argument is this effect's own volume, multiplied by the common one: 0.5 * 0.5 * 128
    // = 32. When the common volume returns to 1, the effect goes to 64, not to full, so its own
    // share must be remembered.
    player_->playEffect("tone.wav", true, 1.0f, 0.0f, 0.5f);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{32, 64}));
    player_->setEffectsVolume(1.0f);
    EXPECT_EQ(playingVolumes(), (std::vector<int>{64, MIX_MAX_VOLUME}));
}

TEST_F(SdlAudioPlayerTest, MissingOrBrokenSoundPlaysNothingAndWarnsOncePerFile) {
    for (const char* file : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(file);
        log_.clear();
        EXPECT_EQ(player_->playEffect(file), 0u);
        // The second try must fail as quietly as it can: 0 again, but no second warning.
        EXPECT_EQ(player_->playEffect(file), 0u);
        ASSERT_EQ(log_.lines.size(), 1u);
        EXPECT_NE(log_.lines[0].find(file), std::string::npos);
    }
    log_.clear();
    player_->playBackgroundMusic("missing.mp3", true);
    player_->playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(player_->isBackgroundMusicPlaying());
    EXPECT_EQ(log_.lines.size(), 1u);
}

TEST_F(SdlAudioPlayerTest, MusicPlaysPausesResumesAndStops) {
    struct Step {
        const char* name;
        void (*call)(SdlAudioPlayer&);
        bool playing;
    };
    // The steps share one player and build on each other, so their order matters. Resuming after a
    // stop must not start the music again, and after a release playing has to load the file anew.
    const Step steps[] = {
        {"play", [](SdlAudioPlayer& p) { p.playBackgroundMusic("tone.wav", true); }, true},
        {"pause", [](SdlAudioPlayer& p) { p.pauseBackgroundMusic(); }, false},
        {"resume", [](SdlAudioPlayer& p) { p.resumeBackgroundMusic(); }, true},
        {"stop", [](SdlAudioPlayer& p) { p.stopBackgroundMusic(); }, false},
        {"resume after stop", [](SdlAudioPlayer& p) { p.resumeBackgroundMusic(); }, false},
        {"play again", [](SdlAudioPlayer& p) { p.playBackgroundMusic("tone.wav", true); }, true},
        {"stop and release", [](SdlAudioPlayer& p) { p.stopBackgroundMusic(true); }, false},
        {"resume released", [](SdlAudioPlayer& p) { p.resumeBackgroundMusic(); }, false},
        {"play reloaded", [](SdlAudioPlayer& p) { p.playBackgroundMusic("tone.wav", false); },
         true},
    };
    for (const Step& step : steps) {
        step.call(*player_);
        EXPECT_EQ(player_->isBackgroundMusicPlaying(), step.playing) << step.name;
    }
    EXPECT_TRUE(log_.lines.empty());
}

TEST_F(SdlAudioPlayerTest, PlaysMp3EffectsAndMusic) {
    // The MP3 is made from the test tone by the lame encoder; without it the test is skipped, not
    // failed.
    if (std::system("command -v lame >/dev/null") != 0) GTEST_SKIP() << "lame is not installed";
    const std::string command =
        "lame --quiet '" + folder_.file("tone.wav") + "' '" + folder_.file("tone.mp3") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    EXPECT_NE(player_->playEffect("tone.mp3", true), 0u);
    player_->playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(player_->isBackgroundMusicPlaying());
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log_.lines.empty()) << log_.lines.front();
}

TEST_F(SdlAudioPlayerTest, WithoutAudioDeviceStaysSilentAfterOneWarning) {
    // The working player must go first, as the driver's name is read when SDL's audio starts.
    player_.reset();
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioPlayer silent(assetsIn(folder_.path().string()));
    EXPECT_TRUE(silent.isSilent());
    EXPECT_EQ(silent.playEffect("tone.wav"), 0u);
    silent.playBackgroundMusic("tone.wav", true);
    EXPECT_FALSE(silent.isBackgroundMusicPlaying());
    // A silent player still keeps its settings, and the calls above add nothing to the single
    // warning from its start.
    silent.setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(silent.getEffectsVolume(), 0.5f);
    EXPECT_EQ(log_.lines.size(), 1u);
}

// A device that will not open leaves SDL's audio part started until the
// player goes; stopping it there and then could hold the start-up for 100 ms.
TEST_F(SdlAudioPlayerTest, ADeviceThatWillNotOpenIsLeftForThePlayersEnd) {
    // With the fixture's player gone the audio part is off, so what is seen later comes from the
    // new player alone. The disk driver itself starts, but its output file lies in a folder that
    // does not exist, so opening the device fails.
    player_.reset();
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (folder_.path() / "no-such-folder" / "out.raw").c_str(), 1);
    {
        SdlAudioPlayer silent(assetsIn(folder_.path().string()));
        EXPECT_TRUE(silent.isSilent());
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    ::unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
