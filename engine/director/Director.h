#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"

namespace eng {

class AudioPlayer;
class Renderer;
class Scene;
class SettingsStore;

// Owns the scene stack and runs frames. Stack operations change the stack at
// once; the running scene changes at the start of the next frame. Until then
// the switch is pending and further stack operations are refused, so taps
// that land in one frame open one scene, not several. Scenes below
// the top keep their state but do not run (actions, schedules and listeners
// paused) until they are on top again.
class Director {
public:
    static Director& instance();

    // --- scene stack ---------------------------------------------------------
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    void popScene();
    void popToRootScene();
    // Ends the program: the frame loop stops and the host exits.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }
    Scene* getRunningScene() const { return running_.get(); }
    std::size_t getStackDepth() const { return stack_.size(); }
    Scene* getSceneAt(std::size_t index) const;
    // A stack change waits for the next frame; stack operations are refused.
    bool isSwitchPending() const { return switchPending_; }

    enum class StackChange { Run, Push, Replace, Pop, PopToRoot };
    using StackObserver = std::function<void(StackChange, Scene* top)>;
    void setStackObserver(StackObserver observer) { stackObserver_ = std::move(observer); }

    // --- window ------------------------------------------------------------------
    void setWinSize(Size size) { winSize_ = size; }
    Size getWinSize() const { return winSize_; }
    Vec2 convertToGL(Vec2 viewPoint) const { return {viewPoint.x, winSize_.height - viewPoint.y}; }
    Vec2 convertToUI(Vec2 glPoint) const { return {glPoint.x, winSize_.height - glPoint.y}; }

    // --- frame loop ----------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool shown) { displayStats_ = shown; }
    bool isDisplayingStats() const { return displayStats_; }
    // Runs one frame of `dt` seconds: switch scene, schedules, actions, drawing,
    // then release what nobody holds any more. A stopped loop skips the frame.
    void drawFrame(double dt);
    // The same frame without drawing: a window that fell behind real time
    // catches up with such steps and draws only the last.
    void stepFrame(double dt);
    uint64_t getFrameCount() const { return frames_; }
    // CPU seconds of this thread in the last frame: scene switch, schedules
    // and actions; then handing the scene to the renderer.
    struct FrameCost {
        double update = 0;
        double draw = 0;
    };
    FrameCost lastFrameCost() const { return lastFrameCost_; }

    // --- parts and services ------------------------------------------------------
    ActionManager& actionManager() { return actions_; }
    Scheduler& scheduler() { return scheduler_; }
    EventDispatcher& eventDispatcher() { return events_; }
    TextureCache& textureCache() { return textures_; }
    // The game's choices draw from random(); effects such as particles from
    // cosmeticRandom(), so that changing an effect changes no choice and a
    // recorded run replays the same.
    RandomSource& random() { return random_; }
    RandomSource& cosmeticRandom() { return cosmeticRandom_; }
    // Seeds both streams from one number.
    void seedRandom(uint32_t seed);
    Renderer& renderer() { return *renderer_; }
    SettingsStore& settings() { return *settings_; }
    AudioPlayer& audio() { return *audio_; }
    void setRenderer(std::unique_ptr<Renderer> renderer);
    void setSettings(std::unique_ptr<SettingsStore> settings);
    void setAudio(std::unique_ptr<AudioPlayer> audio);

    // Drops every scene, action, schedule, listener and texture and restores
    // the default services (program end, and between tests).
    void reset();

private:
    Director();
    ~Director();
    void switchToTopScene();
    void advance(double dt);
    void notify(StackChange change);
    void releaseScene(Scene* scene);
    // After a frame: what nobody holds any more, pictures nothing shows; and
    // one prefetched picture readied for drawing.
    void releaseUnused();
    bool refuseWhilePending(const char* operation) const;

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    StackObserver stackObserver_;
    Size winSize_{640, 1136};
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool displayStats_ = false;
    bool ended_ = false;
    bool switchPending_ = false;
    uint64_t frames_ = 0;
    uint64_t trimAfterFrame_ = 0;  // when the heap next gives its free pages back
    FrameCost lastFrameCost_;

    ActionManager actions_;
    Scheduler scheduler_;
    EventDispatcher events_;
    TextureCache textures_;
    RandomSource random_;
    RandomSource cosmeticRandom_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<AudioPlayer> audio_;
};

}  // namespace eng
