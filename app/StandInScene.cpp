/*
 * Builds a simple scene that shows a given name as its title and goes back when a touch begins
 * inside its back button.
 */
#include "app/StandInScene.h"

#include "engine/text/Label.h"

StandIn* StandIn::create(const std::string& sceneName) {
    return eng::makeAutoreleased<StandIn>(sceneName);
}

eng::Scene* StandIn::createScene(const std::string& sceneName) {
    eng::Scene* scene = eng::Scene::create();
    // When the layer cannot be made, the caller still gets a scene, but an empty one.
    if (StandIn* layer = create(sceneName)) scene->addChild(layer);
    return scene;
}

bool StandIn::init(const std::string& sceneName) {
    if (!initKit()) return false;
    sceneName_ = sceneName;
    // A label that cannot be made only leaves out the title; init still succeeds.
    if (eng::Label* title =
            eng::Label::create(sceneName, "LilitaOne-Regular.ttf", 48 * factorMin)) {
        title->setPosition(GetPositionMin({320, 568}));
        addChild(title, 1);
    }
    backButton = addBackButton({65, 981}, 1000);
    finishKit(Banner::Show);
    return true;
}

void StandIn::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    if (backButton && backButton->getBoundingBox().containsPoint(layerPointOf(touches))) goBack();
}
