#pragma once

#include <vector>

#include "engine/base/Files.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"

namespace testing_support {

// Boots the director headless with a manual clock and gives tests a finger.
// Points are window (view) coordinates: origin top left, y down, as a mouse
// or a touch screen reports them. Use `viewOf` to aim at a node.
class HeadlessApp {
public:
    explicit HeadlessApp(eng::Size window = {640, 1136}) {
        eng::Director::instance().reset();
        eng::Director::instance().setWinSize(window);
    }
    ~HeadlessApp() { eng::Director::instance().reset(); }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr int kPathSteps = 8;

    eng::Director& director() { return eng::Director::instance(); }
    // What the frames save in the background is on disk when they are done,
    // so a test can look at it right away.
    void stepFrames(int frames, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) director().drawFrame(dt);
        eng::files::finishBackgroundWrites();
    }
    void stepSeconds(double seconds, double dt = kFrame) {
        stepFrames(static_cast<int>(seconds / dt + 0.5), dt);
    }

    void press(eng::Vec2 view) { director().eventDispatcher().touchBegan(kFinger, view); }
    void moveTo(eng::Vec2 view) { director().eventDispatcher().touchMoved(kFinger, view); }
    void release(eng::Vec2 view) { director().eventDispatcher().touchEnded(kFinger, view); }
    void cancel(eng::Vec2 view) { director().eventDispatcher().touchCancelled(kFinger, view); }
    void tap(eng::Vec2 view) {
        press(view);
        stepFrames(1);
        release(view);
    }
    // Evenly spaced points from `from` to `to`, both ends included: a
    // finger's straight stroke for drag().
    static std::vector<eng::Vec2> path(eng::Vec2 from, eng::Vec2 to, int steps = kPathSteps) {
        std::vector<eng::Vec2> points;
        for (int i = 0; i <= steps; ++i)
            points.push_back(from +
                             (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        return points;
    }
    // Presses at the first point, moves through the rest one frame apart and
    // lifts at the last.
    void drag(const std::vector<eng::Vec2>& path, int framesPerStep = 1) {
        if (path.empty()) return;
        press(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            stepFrames(framesPerStep);
            moveTo(path[i]);
        }
        stepFrames(framesPerStep);
        release(path.back());
    }
    void pressBack() {
        director().eventDispatcher().keyPressed(eng::kKeyBack);
        director().eventDispatcher().keyReleased(eng::kKeyBack);
    }

    // The window point over a node's point (default: its centre).
    static eng::Vec2 viewOf(const eng::Node* node) {
        const eng::Size s = node->getContentSize();
        return viewOf(node, {s.width / 2, s.height / 2});
    }
    static eng::Vec2 viewOf(const eng::Node* node, eng::Vec2 local) {
        return eng::Director::instance().convertToUI(node->convertToWorldSpace(local));
    }

    eng::Scene* runningScene() { return director().getRunningScene(); }
    std::size_t stackDepth() { return director().getStackDepth(); }
    eng::RecordingAudioPlayer& audio() {
        return dynamic_cast<eng::RecordingAudioPlayer&>(director().audio());
    }
    eng::MemorySettingsStore& settings() {
        return dynamic_cast<eng::MemorySettingsStore&>(director().settings());
    }

private:
    static constexpr int kFinger = 1;
};

}  // namespace testing_support
