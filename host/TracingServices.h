/*
 * Wrappers that take the place of the game's audio player and settings store, so that callers
 * leave a trace without knowing it. Each one owns the real object and borrows a TraceWriter. Calls
 * that change something are traced and then forwarded, while plain queries go directly to the real
 * object.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"

// A forward declaration is enough for a reference member, and it keeps the JSON library out of
// this header.
class TraceWriter;

// Passes every call on to the real player and traces each sound started or
// stopped (and the effects volume).
class TracingAudioPlayer : public eng::AudioPlayer {
public:
    // Takes ownership of `inner`, which must not be null, as the methods use it without a check.
    // `trace` is only referenced and has to outlive this object.
    TracingAudioPlayer(std::unique_ptr<eng::AudioPlayer> inner, TraceWriter& trace)
        : inner_(std::move(inner)), trace_(trace) {}

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return inner_->isBackgroundMusicPlaying(); }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return inner_->getEffectsVolume(); }

private:
    std::unique_ptr<eng::AudioPlayer> inner_;
    TraceWriter& trace_;
};

// Passes every call on to the real store and traces each write.
class TracingSettingsStore : public eng::SettingsStore {
public:
    TracingSettingsStore(std::unique_ptr<eng::SettingsStore> inner, TraceWriter& trace)
        : inner_(std::move(inner)), trace_(trace) {}

    // Reads leave no line, so the trace does not show when a fallback was used.
    int getInteger(const std::string& key, int fallback = 0) const override {
        return inner_->getInteger(key, fallback);
    }
    void setInteger(const std::string& key, int value) override;
    bool contains(const std::string& key) const override { return inner_->contains(key); }

private:
    std::unique_ptr<eng::SettingsStore> inner_;
    TraceWriter& trace_;
};
