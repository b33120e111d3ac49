#pragma once

#include <string>
#include <vector>

namespace eng {

// The simple audio player: one background music track and any number of
// sound effects, each effect identified by the id its play call returned.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    // `releaseData` also frees the decoded track.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    // Returns 0 when nothing could be played.
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual float getEffectsVolume() const = 0;
};

// Plays nothing and remembers every call, for tests and headless runs.
class RecordingAudioPlayer : public AudioPlayer {
public:
    enum class Kind {
        MusicPlay,
        MusicStop,
        MusicPause,
        MusicResume,
        EffectPlay,
        EffectStop,
        EffectsStopAll,
        EffectsVolume
    };
    struct Event {
        Kind kind = Kind::EffectPlay;
        std::string file = {};  // music or effect file where it applies
        bool loop = false;
        unsigned id = 0;
        float value = 0;  // volume for EffectsVolume
    };

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // Like a machine without an audio device: effects are still recorded,
    // but every play returns 0.
    void setSilent(bool silent) { silent_ = silent; }

    const std::vector<Event>& events() const { return events_; }
    // Effect files played so far, in order.
    std::vector<std::string> effectsPlayed() const;
    const std::string& currentMusic() const { return music_; }
    void clearEvents() { events_.clear(); }

private:
    std::vector<Event> events_;
    std::string music_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float effectsVolume_ = 1.0f;
    unsigned nextId_ = 1;
    bool silent_ = false;
};

}  // namespace eng
