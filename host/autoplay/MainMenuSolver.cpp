#include <memory>

#include "engine/director/Director.h"
#include "host/autoplay/Solver.h"
#include "scenes/menus/MainMenu.h"

namespace autoplay {
namespace {

// Taps the play button once; the menu itself moves on to the level list.
class MainMenuSolver : public SceneSolver {
public:
    bool play(eng::Layer& layer, Finger& finger) override {
        auto* menu = dynamic_cast<MainMenu*>(&layer);
        if (!menu || menu->settingsPopup->isVisible() || menu->playButton->getOpacity() != 255)
            return false;
        const eng::Sprite& button = *menu->playButton;
        const eng::Size size = button.getContentSize();
        finger.tap(eng::Director::instance().convertToUI(
            button.convertToWorldSpace({size.width / 2, size.height / 2})));
        return false;
    }
};

}  // namespace

std::unique_ptr<SceneSolver> makeMainMenuSolver() {
    return std::make_unique<MainMenuSolver>();
}

}  // namespace autoplay
