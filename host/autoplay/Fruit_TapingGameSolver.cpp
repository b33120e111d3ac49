#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/director/Director.h"
#include "host/autoplay/Solver.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/play/Fruit_TapingGame.h"

namespace autoplay {
namespace {

// Slices the flying fruits by real swipes until the round ends. Fruits fly
// straight up and down, so it watches each one's height from frame to frame
// and draws a short level stroke through where the fruit will be when the
// finger crosses its column. A stroke never starts on the back or skip
// button, nor up in the banner strip.
class Fruit_TapingGameSolver : public SceneSolver {
public:
    // Frames of play after which the solver gives up (the round takes about 20 s).
    static constexpr std::uint64_t kMaxFrames = 60 * 120;
    // A height seen longer ago than this tells nothing about the speed.
    static constexpr std::uint64_t kMaxSightingAge = 10;
    // Moves of one stroke, one per frame; the finger crosses the column
    // halfway, this many frames after pressing.
    static constexpr int kStrokeMoves = 2;
    static constexpr float kCrossingFrames = 1.5f;
    // Half the stroke's length, in fruit widths.
    static constexpr float kReach = 0.8f;
    // A climbing fruit is sliced once it is this high up the window.
    static constexpr float kHighEnough = 0.4f;
    // Design height of the banner strip's lower edge.
    static constexpr float kBannerBottom = 1036;

    bool play(kit::SceneKit& scene, Finger& finger) override {
        auto* game = dynamic_cast<Fruit_TapingGame*>(&scene);
        if (!game || game->hasHandedOff() || game->step != Fruit_TapingGame::Step::Playing)
            return false;
        const std::uint64_t frame = eng::Director::instance().getFrameCount();
        if (startFrame_ == 0) startFrame_ = frame;
        if (frame - startFrame_ > kMaxFrames) return false;
        if (!game->touchEnabled()) return true;
        const eng::Size window = eng::Director::instance().getWinSize();

        std::optional<std::vector<eng::Vec2>> stroke;
        for (int i = 0; i < Fruit_TapingGame::kFruits; ++i) {
            const auto index = static_cast<std::size_t>(i);
            const eng::Rect box = kit::screenBox(*game->fruits[index]);
            const Sighting seen{frame, box.midX(), box.midY()};
            const Sighting before = sightings_[index];
            sightings_[index] = seen;
            if (stroke || !game->canSlice(i)) continue;
            // The same flight, seen a moment ago: its speed tells where it goes.
            if (before.frame == 0 || frame - before.frame > kMaxSightingAge || before.x != seen.x)
                continue;
            const float perFrame = (seen.y - before.y) / static_cast<float>(frame - before.frame);
            const float crossingY = seen.y + perFrame * kCrossingFrames;
            // A child slices what it sees: the whole fruit above the window's
            // edge, and, while it still climbs, well up in the air.
            if (crossingY - box.size.height / 2 < 0) continue;
            if (perFrame > 0 && crossingY < kHighEnough * window.height) continue;
            stroke = strokeThrough(*game, {seen.x, crossingY}, box.size.width * kReach);
        }
        if (stroke) finger.drag(*stroke);
        return true;
    }

private:
    struct Sighting {
        std::uint64_t frame = 0;
        float x = 0;
        float y = 0;
    };

    // A level stroke through `at` (window point) from whichever side is free,
    // in view points; none when the point is out of reach.
    static std::optional<std::vector<eng::Vec2>> strokeThrough(const Fruit_TapingGame& game,
                                                               eng::Vec2 at, float reach) {
        const eng::Director& director = eng::Director::instance();
        const eng::Size window = director.getWinSize();
        if (at.y < reach || at.y > kBannerBottom * game.factorY - reach) return std::nullopt;
        for (const float side : {-1.0f, 1.0f}) {
            const eng::Vec2 start{at.x + side * reach, at.y};
            if (start.x < 1 || start.x > window.width - 1 || onButton(game, start)) continue;
            std::vector<eng::Vec2> path;
            for (int i = 0; i <= kStrokeMoves; ++i) {
                const float t = static_cast<float>(i) / kStrokeMoves;
                path.push_back(director.convertToUI({start.x - side * 2 * reach * t, at.y}));
            }
            return path;
        }
        return std::nullopt;
    }

    static bool onButton(const Fruit_TapingGame& game, eng::Vec2 window) {
        for (const eng::Node* button : {static_cast<const eng::Node*>(game.backButton),
                                        static_cast<const eng::Node*>(game.skipButton)})
            if (button && kit::screenBox(*button).containsPoint(window)) return true;
        return false;
    }

    std::uint64_t startFrame_ = 0;
    std::array<Sighting, Fruit_TapingGame::kFruits> sightings_{};
};

}  // namespace

std::unique_ptr<SceneSolver> makeFruit_TapingGameSolver() {
    return std::make_unique<Fruit_TapingGameSolver>();
}

}  // namespace autoplay
