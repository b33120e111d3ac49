// Plays the tool box scene the way the hand shows it: tap the box, drag each
// tool the hand points at onto its silhouette, tap the box shut.
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "host/autoplay/Solver.h"
#include "scenes/sorting/CollectToolScreen.h"

namespace autoplay {
namespace {

// Frames of the glide from the box to the tray.
constexpr int kGlideSteps = 24;
// Where the box hand stands relative to the tool it points at (box pixels).
constexpr eng::Vec2 kHandOffset{50, 60};

eng::Vec2 viewOf(const eng::Node* node, eng::Vec2 local) {
    return eng::Director::instance().convertToUI(node->convertToWorldSpace(local));
}
eng::Vec2 viewOfCentre(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return viewOf(node, {size.width / 2, size.height / 2});
}

// A finger's glide: it eases in and out and ends exactly on the target.
std::vector<eng::Vec2> glide(eng::Vec2 from, eng::Vec2 to) {
    std::vector<eng::Vec2> path;
    for (int i = 0; i <= kGlideSteps; ++i) {
        const float t = static_cast<float>(i) / kGlideSteps;
        const float eased = t * t * (3 - 2 * t);
        path.push_back(from + (to - from) * eased);
    }
    return path;
}

class CollectToolScreenSolver : public SceneSolver {
public:
    bool play(eng::Layer& layer, Finger& finger) override {
        auto* scene = dynamic_cast<CollectToolScreen*>(&layer);
        if (!scene || scene->step == 102) return false;
        // Touch is off while a placed tool settles and the tray moves on.
        if (!scene->touchListener || !scene->touchListener->isEnabled()) return true;
        if (scene->step == 201 || scene->step == 101) {
            if (scene->boxHand->isVisible()) finger.tap(viewOfCentre(scene->toolBox));
            return true;
        }
        if (const int slot = slotToDrag(*scene); slot >= 0) drag(*scene, slot, finger);
        return true;
    }

private:
    // The tool the box hand points at, or the one being dragged when the
    // finger let go of it too early.
    static int slotToDrag(const CollectToolScreen& scene) {
        const int current = CollectToolScreen::slotOfStep(scene.step);
        if (current >= 0 && scene.boxToolOfSlot(static_cast<std::size_t>(current))->isVisible())
            return current;
        if (!scene.boxHand->isVisible()) return -1;
        // The hand bobs about this far above-right of the tool it shows.
        const eng::Vec2 pointedAt = scene.boxHand->getPosition() - kHandOffset;
        int nearest = -1;
        float best = std::numeric_limits<float>::max();
        for (std::size_t slot = 0; slot < CollectToolScreen::kToolSteps.size(); ++slot) {
            const eng::Sprite* tool = scene.boxToolOfSlot(slot);
            if (!tool->isVisible() || scene.toolShadows[slot]->getOpacity() == 0) continue;
            const float distance = pointedAt.distance(tool->getPosition());
            if (distance < best) {
                best = distance;
                nearest = static_cast<int>(slot);
            }
        }
        return nearest;
    }

    static void drag(const CollectToolScreen& scene, int slot, Finger& finger) {
        const auto i = static_cast<std::size_t>(slot);
        const eng::Vec2 from = viewOfCentre(scene.boxToolOfSlot(i));
        const eng::Vec2 to = viewOf(scene.toolPlate, scene.slotMarkers[i]->getPosition());
        finger.drag(glide(from, to));
    }
};

}  // namespace

std::unique_ptr<SceneSolver> makeCollectToolScreenSolver() {
    return std::make_unique<CollectToolScreenSolver>();
}

}  // namespace autoplay
