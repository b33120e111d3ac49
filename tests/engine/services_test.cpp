/*
 * Checks the in-memory settings store and the recording audio player, which keep their state where
 * a test can read it back. The store's part covers fallbacks and the shared storage of booleans
 * and integers; the player's part covers the order of recorded events, effect ids, volume limits
 * and when paused music may resume.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"

using namespace eng;

namespace {

TEST(MemorySettingsStore, BooleansReadBackAsOneOrZeroAndMissingKeysAsZero) {
    MemorySettingsStore store;
    EXPECT_EQ(store.getInteger("never set"), 0);
    EXPECT_FALSE(store.getBool("never set"));
    EXPECT_TRUE(store.getBool("never set", true));
    EXPECT_EQ(store.getInteger("never set", 9), 9);

    // Booleans and integers share one set of values, so either getter can read what the other
    // setter wrote.
    store.setBool("BG_Sound", true);
    store.setBool("All_Sound", false);
    EXPECT_EQ(store.getInteger("BG_Sound"), 1);
    EXPECT_EQ(store.getInteger("All_Sound"), 0);
    EXPECT_TRUE(store.getBool("BG_Sound"));
    EXPECT_FALSE(store.getBool("All_Sound", true)) << "a stored false beats the fallback";

    store.setInteger("level", 5);
    // Any stored value but zero reads as true, and reading it that way leaves the 5 unchanged.
    EXPECT_TRUE(store.getBool("level"));
    EXPECT_EQ(store.getInteger("level"), 5);
}

using Kind = RecordingAudioPlayer::Kind;

TEST(RecordingAudioPlayer, RecordsCallsAndGivesEachEffectItsOwnId) {
    RecordingAudioPlayer audio;
    // Default arguments are chosen by the static type, so calls that leave out the loop flag go
    // through the interface reference.
    AudioPlayer& player = audio;  // the defaults live on the interface
    player.playBackgroundMusic("PlayAreaBG.mp3", true);
    const unsigned first = player.playEffect("Button_Effect.mp3");
    const unsigned second = player.playEffect("itemThrow.mp3", true);
    audio.stopEffect(first);
    audio.stopAllEffects();
    audio.setEffectsVolume(1.5f);

    // Zero is never handed out here as an id, so a caller can tell it from a real effect.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Lists what was started, in order; stopping the effects does not remove them.
    EXPECT_EQ(audio.effectsPlayed(),
              (std::vector<std::string>{"Button_Effect.mp3", "itemThrow.mp3"}));
    EXPECT_EQ(audio.currentMusic(), "PlayAreaBG.mp3");
    // The 1.5 set above is capped at full volume.
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);

    std::vector<Kind> kinds;
    for (const auto& e : audio.events()) kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector{Kind::MusicPlay, Kind::EffectPlay, Kind::EffectPlay,
                                  Kind::EffectStop, Kind::EffectsStopAll, Kind::EffectsVolume}));
    // Events are indexed in call order: 0 is the music, 1 and 2 the effects, 3 the stop that
    // carries the first effect's id.
    EXPECT_TRUE(audio.events()[0].loop);
    EXPECT_TRUE(audio.events()[2].loop);
    EXPECT_EQ(audio.events()[3].id, first);
}

TEST(RecordingAudioPlayer, OnlyPausedMusicResumes) {
    RecordingAudioPlayer audio;
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "nothing was playing";

    audio.playBackgroundMusic("PlayAreaBG.mp3", true);
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.stopBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "stopped music stays stopped";
    // Pausing after a stop must not mark the music as paused, or the resume that follows would
    // bring it back.
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

}  // namespace
