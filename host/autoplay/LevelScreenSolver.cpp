/*
 * Chooses an entry in the level list by real finger input. The wanted number sits in a variable
 * shared by all solvers made here and is read on each play() call, so it has to be set before the
 * list is played. Each call waits for a running glide, drags the list closer, or taps the button
 * and finishes.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/widgets/ScrollView.h"
#include "host/autoplay/Solver.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/menus/LevelScreen.h"

namespace autoplay {
namespace {

// Counts from 1, since the button is looked up at entry - 1. play() turns down values outside 1 to
// kEntries.
int wantedEntry = 1;

// Scrolls the list until the wanted entry's button is wholly on screen, then
// taps it. The first visit's glide is left to finish first.
class LevelScreenSolver : public SceneSolver {
public:
    // Once these are used up, play() taps the button wherever it then is.
    static constexpr int kMaxDrags = 12;
    static constexpr float kStepPixels = 6;  // a slow drag, so the list hardly glides on

    bool play(kit::SceneKit& layer, Finger& finger) override {
        auto* list = dynamic_cast<LevelScreen*>(&layer);
        const int entry = wantedLevelEntry();
        if (!list || entry < 1 || entry > LevelScreen::kEntries) return false;
        if (list->levelList->getNumberOfRunningActions() > 0) return true;

        const eng::Director& director = eng::Director::instance();
        const eng::Size window = director.getWinSize();
        const eng::Rect view = kit::screenBox(*list->levelList);
        const float viewBottom = std::max(view.minY(), 0.0f);
        const float viewTop = std::min(view.maxY(), window.height);
        const eng::Node& button = *list->levelButtons[static_cast<std::size_t>(entry - 1)];
        const eng::Rect box = kit::screenBox(button);

        // Positive: the content has to move up (the button is too low).
        float shift = 0;
        // World y grows upwards. With the view's bottom at 100 and the button's at 40, shift is
        // 100 - 40 + 10 = 70; the extra 10 brings the button clear of the edge.
        if (box.minY() < viewBottom)
            shift = viewBottom - box.minY() + 10;
        else if (box.maxY() > viewTop)
            shift = viewTop - box.maxY() - 10;
        if (shift != 0 && drags_ < kMaxDrags) {
            ++drags_;
            const float x = view.midX();
            // Starts a fifth of the list's height in from the edge, so the finger presses on the
            // list and not on its border.
            const float startY = shift > 0 ? viewBottom + view.size.height * 0.2f
                                           : viewTop - view.size.height * 0.2f;
            std::vector<eng::Vec2> path;
            // A shift of 70 gives 11 steps of about 6.4 pixels each. The minimum of 2 keeps the
            // division below valid for tiny shifts.
            const int steps = std::max(2, static_cast<int>(std::abs(shift) / kStepPixels));
            for (int i = 0; i <= steps; ++i) {
                const float y = startY + shift * static_cast<float>(i) / static_cast<float>(steps);
                path.push_back(director.convertToUI({x, y}));
            }
            finger.drag(path);
            // Gives the list time to settle, as the next call measures the button again.
            finger.wait(1.0);
            return true;
        }
        finger.tap(director.convertToUI({box.midX(), box.midY()}));
        return false;
    }

private:
    int drags_ = 0;
};

}  // namespace

void setWantedLevelEntry(int entry) {
    wantedEntry = entry;
}
int wantedLevelEntry() {
    return wantedEntry;
}

std::unique_ptr<SceneSolver> makeLevelScreenSolver() {
    return std::make_unique<LevelScreenSolver>();
}

}  // namespace autoplay
