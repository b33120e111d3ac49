#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/AssetResolver.h"
#include "engine/services/AudioPlayer.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

// Plays music and effects through SDL_mixer (WAV and MP3). Sound names are
// asset names, looked up by a resolver. Decoded effects are kept for the
// next play up to a size; beyond it the ones played longest ago and no
// longer sounding are let go, to be decoded again when next played. A sound
// that cannot be found or decoded plays nothing, with one warning per name.
// Without an audio device the player stays silent.
//
// SDL_mixer cannot change pitch, so `pitch` is accepted and ignored (the game
// plays everything at 1.0). Only one player may exist at a time: SDL_mixer's
// state is global.
class SdlAudioPlayer : public AudioPlayer {
public:
    // Full path of an asset name, or empty when there is none.
    using Resolver = std::function<std::string(const std::string& name)>;

    // Decoded effects kept: a few seconds of sound at the device's rate.
    static constexpr std::size_t kKeptEffectBytes = 1536 * 1024;

    explicit SdlAudioPlayer(AssetResolver assets);
    explicit SdlAudioPlayer(Resolver resolver);
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    // True when no audio device could be opened.
    bool isSilent() const { return !open_; }
    // For a program about to exit: the player then stops every sound and
    // frees them but leaves the device open for the exit to close, instead
    // of waiting (tens of milliseconds) for the audio thread to finish.
    void leaveDeviceToExit() { leaveDevice_ = true; }

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    bool isEffectPlaying(unsigned id) const;
    // Bytes of decoded effects held now.
    std::size_t decodedEffectBytes() const { return decodedBytes_; }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };
    // What the player last started on a mixer channel. A channel whose sound
    // has ended is reused by SDL_mixer, so an id is only live while it is still
    // the channel's latest and the channel still plays.
    struct Channel {
        unsigned effectId = 0;
        float gain = 1.0f;
    };

    void openDevice();
    void warnOnce(const std::string& file, const std::string& problem);
    std::string pathOrWarn(const std::string& file);
    Mix_Chunk* chunkFor(const std::string& file);
    // Lets go of the effects played longest ago, none still sounding, until
    // what is kept fits.
    void releaseOldEffects();
    bool isSounding(const Mix_Chunk* chunk) const;
    // A channel that plays nothing, adding channels when all are busy; -1 if none.
    int freeChannel();
    void applyVolume(int channel) const;
    // The channel still playing effect `id`, or -1.
    int channelOf(unsigned id) const;

    Resolver resolver_;
    bool audioStarted_ = false;  // SDL's audio part, started by this player
    bool open_ = false;
    bool leaveDevice_ = false;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
    std::vector<Channel> channels_;
    struct DecodedEffect {
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
        uint64_t played = 0;  // when last played, in plays
    };
    // A null chunk marks a file that failed, so it is neither retried nor re-warned.
    std::unordered_map<std::string, DecodedEffect> chunks_;
    std::size_t decodedBytes_ = 0;
    uint64_t plays_ = 0;
    std::unordered_set<std::string> warned_;
    std::unique_ptr<_Mix_Music, MusicDeleter> music_;
    std::string musicFile_;
};

}  // namespace eng
