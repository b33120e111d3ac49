/*
 * Plays effects and music through SDL_mixer. An effect goes from its name to a path, to a decoded
 * chunk in the cache, to a free mixer channel, and ends as an id with which the caller can stop or
 * query it. Music takes a simpler path, with one loaded track at a time. channels_ mirrors the
 * mixer's channels index by index, so both must grow together. open_ guards the mixer calls of the
 * public methods, so without a device they do nothing.
 */
#include "engine/audio/SdlAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr int kFirstChannelCount = 16;
constexpr int kMaxChannelCount = 256;  // beyond this an effect is dropped

// SDL_mixer's -1 repeats a sound forever; 0 plays it once.
int repeatsFor(bool loop) {
    return loop ? -1 : 0;
}

Uint8 panLevel(float level) {
    return static_cast<Uint8>(std::lround(255.0f * level));
}

}  // namespace

void SdlAudioPlayer::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}
void SdlAudioPlayer::MusicDeleter::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

SdlAudioPlayer::SdlAudioPlayer(AssetResolver assets)
    : SdlAudioPlayer(Resolver([assets = std::move(assets)](const std::string& name) {
          return assets.resolve(name);
      })) {}

SdlAudioPlayer::SdlAudioPlayer(Resolver resolver) : resolver_(std::move(resolver)) {
    openDevice();
}

SdlAudioPlayer::~SdlAudioPlayer() {
    if (open_) {
        // Sounds are halted before their data is freed, as the mixer would otherwise go on reading
        // it; the data in turn goes before the device is closed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        chunks_.clear();
        decodedBytes_ = 0;
        music_.reset();
    }
    if (leaveDevice_) return;  // the audio thread now mixes silence until the exit
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    // Tracked apart from open_, because the audio subsystem may have started even though opening
    // the device failed.
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioPlayer::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn(std::string("no audio, sounds stay silent: ") + SDL_GetError());
        return;
    }
    audioStarted_ = true;
    // Without a device the audio part stays started until the player goes:
    // stopping it joins SDL's device-watching thread, which can take 100 ms
    // at start-up.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::warn(std::string("no audio device, sounds stay silent: ") + Mix_GetError());
        return;
    }
    // Lacking MP3 support is only a warning: the device stays in use and WAV sounds still play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log::warn(std::string("MP3 sounds cannot be decoded: ") + Mix_GetError());
    // Sized by the count the mixer reports back, not by the one requested, so that each index
    // names a real channel.
    channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannelCount)));
    open_ = true;
}

void SdlAudioPlayer::warnOnce(const std::string& file, const std::string& problem) {
    // insert() reports true only for a new name, so a later, different problem with the same file
    // is not logged.
    if (warned_.insert(file).second) log::warn("cannot play sound \"" + file + "\": " + problem);
}

std::string SdlAudioPlayer::pathOrWarn(const std::string& file) {
    std::string path = resolver_ ? resolver_(file) : std::string();
    if (path.empty()) warnOnce(file, "file not found");
    return path;
}

Mix_Chunk* SdlAudioPlayer::chunkFor(const std::string& file) {
    if (const auto it = chunks_.find(file); it != chunks_.end()) {
        // A running count serves as the time of last use: the higher the number, the more recent
        // the play.
        it->second.played = ++plays_;
        return it->second.chunk.get();
    }
    Mix_Chunk* chunk = nullptr;
    if (const std::string path = pathOrWarn(file); !path.empty()) {
        chunk = Mix_LoadWAV(path.c_str());
        if (chunk == nullptr) warnOnce(file, Mix_GetError());
    }
    if (chunk != nullptr) decodedBytes_ += chunk->alen;
    // The new entry's stamp equals plays_, which is how releaseOldEffects() recognises and spares
    // it; it must therefore be stored before that call.
    chunks_[file] = {std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk), ++plays_};
    releaseOldEffects();
    return chunk;
}

// Asks whether the channel is playing as well as which chunk it has, since a channel still reports
// its last chunk after the sound has ended.
bool SdlAudioPlayer::isSounding(const Mix_Chunk* chunk) const {
    for (std::size_t channel = 0; channel < channels_.size(); ++channel)
        if (Mix_Playing(static_cast<int>(channel)) != 0 &&
            Mix_GetChunk(static_cast<int>(channel)) == chunk)
            return true;
    return false;
}

void SdlAudioPlayer::releaseOldEffects() {
    // Each pass scans the whole cache and frees the single effect with the lowest stamp. Null
    // entries hold no bytes and stay as marks of failure.
    while (decodedBytes_ > kKeptEffectBytes) {
        auto oldest = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            const Mix_Chunk* chunk = it->second.chunk.get();
            // The one just decoded is about to play.
            if (chunk == nullptr || it->second.played == plays_ || isSounding(chunk)) continue;
            if (oldest == chunks_.end() || it->second.played < oldest->second.played) oldest = it;
        }
        // All that is left is in use, so the total may stay above the limit until a later load
        // tries again.
        if (oldest == chunks_.end()) return;
        // The size has to be read before erase() frees the chunk.
        decodedBytes_ -= oldest->second.chunk->alen;
        chunks_.erase(oldest);
    }
}

int SdlAudioPlayer::freeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && channels_.size() < kMaxChannelCount) {
        // The first added channel has the old count as its index: growing from 16 to 32 makes 16
        // free. At 256 nothing is added and -1 goes back to the caller.
        channel = static_cast<int>(channels_.size());
        channels_.resize(
            static_cast<std::size_t>(Mix_AllocateChannels(static_cast<int>(channels_.size()) * 2)));
    }
    return channel;
}

void SdlAudioPlayer::applyVolume(int channel) const {
    const float gain = channels_[static_cast<std::size_t>(channel)].gain;
    // Both factors scale the mixer's maximum of 128: a volume of 0.5 and a gain of 0.5 give 32.
    Mix_Volume(channel, static_cast<int>(std::lround(effectsVolume_ * gain * MIX_MAX_VOLUME)));
}

unsigned SdlAudioPlayer::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                    float gain) {
    if (!open_) return 0;
    Mix_Chunk* chunk = chunkFor(file);
    if (chunk == nullptr) return 0;
    const int channel = freeChannel();
    if (channel < 0) return 0;

    // Volume and panning go on before the sound starts, so no sample plays
    // at the previous effect's settings.
    Channel& slot = channels_[static_cast<std::size_t>(channel)];
    slot.gain = std::clamp(gain, 0.0f, 1.0f);
    applyVolume(channel);
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Only the side turned away from gets quieter: pan 0.5 gives left 128 and right 255, while pan
    // 0 leaves both at 255.
    Mix_SetPanning(channel, panLevel(std::min(1.0f, 1.0f - pan)),
                   panLevel(std::min(1.0f, 1.0f + pan)));
    if (Mix_PlayChannel(channel, chunk, repeatsFor(loop)) < 0) return 0;
    // Given out only once the sound has started. Ids begin at 1, which leaves 0 to mean that
    // nothing plays.
    slot.effectId = nextEffectId_++;
    return slot.effectId;
}

int SdlAudioPlayer::channelOf(unsigned id) const {
    // Unused channels also carry id 0, so the search would match one of them.
    if (id == 0) return -1;
    const auto it = std::find_if(channels_.begin(), channels_.end(),
                                 [id](const Channel& c) { return c.effectId == id; });
    if (it == channels_.end()) return -1;
    const int channel = static_cast<int>(it - channels_.begin());
    // An ended effect leaves its id in the slot until the channel is reused, so a match alone does
    // not prove it still sounds.
    return Mix_Playing(channel) != 0 ? channel : -1;
}

bool SdlAudioPlayer::isEffectPlaying(unsigned id) const {
    return open_ && channelOf(id) >= 0;
}

void SdlAudioPlayer::stopEffect(unsigned id) {
    if (!open_) return;
    if (const int channel = channelOf(id); channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioPlayer::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudioPlayer::setEffectsVolume(float volume) {
    // Stored even without a device, so getEffectsVolume() returns what was set.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    // Reaches sounds already playing too; each channel's own gain is multiplied in again.
    for (std::size_t channel = 0; channel < channels_.size(); ++channel)
        applyVolume(static_cast<int>(channel));
}

void SdlAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    if (!open_) return;
    // Asking for the loaded track again skips the lookup and loading, and simply plays it from the
    // start.
    if (file != musicFile_ || !music_) {
        // The old track goes before the new one is looked up, so a name that fails leaves silence
        // and an empty musicFile_.
        stopBackgroundMusic(true);
        const std::string path = pathOrWarn(file);
        if (path.empty()) return;
        music_.reset(Mix_LoadMUS(path.c_str()));
        if (!music_) {
            warnOnce(file, Mix_GetError());
            return;
        }
        musicFile_ = file;
    }
    Mix_PlayMusic(music_.get(), repeatsFor(loop));
}

void SdlAudioPlayer::stopBackgroundMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (releaseData) {
        music_.reset();
        musicFile_.clear();
    }
}

void SdlAudioPlayer::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioPlayer::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

bool SdlAudioPlayer::isBackgroundMusicPlaying() const {
    // The mixer counts paused music as playing, hence the separate test for a pause.
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

}  // namespace eng
