// Plays the shadow matching scene: drags each object the tray offers, left
// first, onto its own shadow; waits through the curtain between stages.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "host/autoplay/Solver.h"
#include "scenes/sorting/MatchAndShadow.h"

namespace autoplay {
namespace {

// Frames of the carry from the tray up to a shadow.
constexpr int kCarrySteps = 30;
// How high (window pixels per window height) the carry arcs above the line.
constexpr float kArc = 0.04f;

eng::Vec2 viewOfCentre(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return eng::Director::instance().convertToUI(
        node->convertToWorldSpace({size.width / 2, size.height / 2}));
}

bool onScreen(eng::Vec2 view) {
    const eng::Size window = eng::Director::instance().getWinSize();
    return view.x >= 0 && view.y >= 0 && view.x <= window.width && view.y <= window.height;
}

// A child's carry: a slight arc that eases in and out and ends on the target.
std::vector<eng::Vec2> carry(eng::Vec2 from, eng::Vec2 to) {
    const float lift = kArc * eng::Director::instance().getWinSize().height;
    std::vector<eng::Vec2> path;
    for (int i = 0; i <= kCarrySteps; ++i) {
        const float t = static_cast<float>(i) / kCarrySteps;
        const float eased = t * t * (3 - 2 * t);
        eng::Vec2 point = from + (to - from) * eased;
        point.x -= lift * 4 * t * (1 - t);
        path.push_back(point);
    }
    return path;
}

class MatchAndShadowSolver : public SceneSolver {
public:
    bool play(eng::Layer& layer, Finger& finger) override {
        auto* scene = dynamic_cast<MatchAndShadow*>(&layer);
        if (!scene) return false;
        const int next = nextObject(*scene);
        const bool lastStage = scene->stagesPlayed.size() == MatchAndShadow::kStages;
        if (next == kAllMatched && lastStage) return false;  // the scene hands over by itself
        const bool curtainDown = scene->curtain->isVisible();
        if (next < 0 || curtainDown || !scene->touchListener->isEnabled()) return true;
        const auto i = static_cast<std::size_t>(next);
        finger.drag(carry(viewOfCentre(scene->trayObjects[i]), viewOfCentre(scene->shadows[i])));
        return true;
    }

private:
    static constexpr int kAllMatched = -1;
    static constexpr int kNoneOffered = -2;

    // The first tray object on screen whose shadow still waits; kNoneOffered
    // while the tray has none of them yet, kAllMatched when no shadow waits.
    static int nextObject(const MatchAndShadow& scene) {
        bool shadowWaits = false;
        for (std::size_t i = 0; i < scene.trayObjects.size(); ++i) {
            const eng::Sprite* shadow = scene.shadows[i];
            if (!shadow || !shadow->isVisible() || !onScreen(viewOfCentre(shadow))) continue;
            shadowWaits = true;
            const eng::Sprite* object = scene.trayObjects[i];
            if (object->isVisible() && onScreen(viewOfCentre(object))) return static_cast<int>(i);
        }
        return shadowWaits ? kNoneOffered : kAllMatched;
    }
};

}  // namespace

std::unique_ptr<SceneSolver> makeMatchAndShadowSolver() {
    return std::make_unique<MatchAndShadowSolver>();
}

}  // namespace autoplay
