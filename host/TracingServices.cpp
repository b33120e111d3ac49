/*
 * Traces each sound command or setting write, then hands the same arguments to the wrapped object.
 * The trace line comes first, so a call that crashes inside the wrapped object has already left
 * its line. playEffect is the exception, because the id it logs is known only after the inner call
 * returns.
 */
#include "host/TracingServices.h"

#include <nlohmann/json.hpp>

#include "host/TraceWriter.h"

void TracingAudioPlayer::playBackgroundMusic(const std::string& file, bool loop) {
    trace_.sound("music-play", {{"file", file}, {"loop", loop}});
    inner_->playBackgroundMusic(file, loop);
}

void TracingAudioPlayer::stopBackgroundMusic(bool releaseData) {
    trace_.sound("music-stop", {{"release", releaseData}});
    inner_->stopBackgroundMusic(releaseData);
}

void TracingAudioPlayer::pauseBackgroundMusic() {
    // An empty object rather than a null value, because TraceWriter::sound merges it with
    // update(), which throws on null.
    trace_.sound("music-pause", nlohmann::ordered_json::object());
    inner_->pauseBackgroundMusic();
}

void TracingAudioPlayer::resumeBackgroundMusic() {
    trace_.sound("music-resume", nlohmann::ordered_json::object());
    inner_->resumeBackgroundMusic();
}

unsigned TracingAudioPlayer::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                        float gain) {
    // The inner player's id is both logged and returned, so a later "effect-stop" line can be
    // matched to this one.
    const unsigned id = inner_->playEffect(file, loop, pitch, pan, gain);
    trace_.sound("effect-play", {{"file", file}, {"loop", loop}, {"id", id}});
    return id;
}

void TracingAudioPlayer::stopEffect(unsigned id) {
    trace_.sound("effect-stop", {{"id", id}});
    inner_->stopEffect(id);
}

void TracingAudioPlayer::stopAllEffects() {
    trace_.sound("effects-stop-all", nlohmann::ordered_json::object());
    inner_->stopAllEffects();
}

void TracingAudioPlayer::setEffectsVolume(float volume) {
    trace_.sound("effects-volume", {{"volume", volume}});
    inner_->setEffectsVolume(volume);
}

void TracingSettingsStore::setInteger(const std::string& key, int value) {
    trace_.setting(key, value);
    inner_->setInteger(key, value);
}
