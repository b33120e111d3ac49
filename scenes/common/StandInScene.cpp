/*
 * Shows a scene's name as a title with a back button, the one thing a touch acts on. The layer
 * comes wrapped in a scene, or as null if either cannot be made.
 */
#include "scenes/common/StandInScene.h"

#include "engine/text/Label.h"

namespace kit {

StandIn* StandIn::create(const std::string& sceneName) {
    return createLayer<StandIn>(sceneName);
}

eng::Scene* StandIn::createScene(const std::string& sceneName) {
    StandIn* layer = create(sceneName);
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

bool StandIn::init(const std::string& sceneName) {
    // Stored before the base set-up, so the name is there when build makes the title.
    sceneName_ = sceneName;
    return SceneKit::init();
}

bool StandIn::build() {
    if (eng::Label* title =
            eng::Label::create(sceneName_, "LilitaOne-Regular.ttf", 48 * factorMin)) {
        title->setPosition(stretched({320, 568}));
        addChild(title, 1);
    }
    addBackButton({65, 981}, 1000);
    return true;
}

void StandIn::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (tapBackButton(layerPointOf(touches))) return;
}

}  // namespace kit
