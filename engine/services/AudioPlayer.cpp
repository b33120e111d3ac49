/*
 * Follows the state a player would be in without making a sound. Each play, stop, pause, resume or
 * volume call appends an event, even when it changes nothing. The music calls also steer two flags
 * that are never both set, and the track name outlasts a stop, so later events still carry it.
 */
#include "engine/services/AudioPlayer.h"

#include <algorithm>

namespace eng {

void RecordingAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
    events_.push_back({.kind = Kind::MusicPlay, .file = file, .loop = loop});
}

void RecordingAudioPlayer::stopBackgroundMusic(bool) {
    musicPlaying_ = false;
    musicPaused_ = false;
    events_.push_back({.kind = Kind::MusicStop, .file = music_});
}

void RecordingAudioPlayer::pauseBackgroundMusic() {
    // Reads the playing flag before clearing it. A second pause keeps the mark, while pausing
    // stopped music sets none.
    musicPaused_ = musicPaused_ || musicPlaying_;
    musicPlaying_ = false;
    events_.push_back({.kind = Kind::MusicPause, .file = music_});
}

// Only paused music resumes; stopped music stays silent until played again.
void RecordingAudioPlayer::resumeBackgroundMusic() {
    musicPlaying_ = musicPlaying_ || musicPaused_;
    musicPaused_ = false;
    events_.push_back({.kind = Kind::MusicResume, .file = music_});
}

unsigned RecordingAudioPlayer::playEffect(const std::string& file, bool loop, float, float, float) {
    // Ids start at 1, as 0 means nothing played; a silent play uses up no id.
    const unsigned id = silent_ ? 0 : nextId_++;
    events_.push_back({.kind = Kind::EffectPlay, .file = file, .loop = loop, .id = id});
    return id;
}

void RecordingAudioPlayer::stopEffect(unsigned id) {
    events_.push_back({.kind = Kind::EffectStop, .id = id});
}

void RecordingAudioPlayer::stopAllEffects() {
    events_.push_back({.kind = Kind::EffectsStopAll});
}

void RecordingAudioPlayer::setEffectsVolume(float volume) {
    // The event carries the clamped volume: 1.5 is recorded as 1.
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    events_.push_back({.kind = Kind::EffectsVolume, .value = effectsVolume_});
}

std::vector<std::string> RecordingAudioPlayer::effectsPlayed() const {
    std::vector<std::string> files;
    for (const Event& e : events_)
        if (e.kind == Kind::EffectPlay) files.push_back(e.file);
    return files;
}

}  // namespace eng
