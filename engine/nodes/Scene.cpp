/*
 * Creates scenes and layers, each sized in init to the director's window size at that moment;
 * later changes are not followed here.
 */
#include "engine/nodes/Scene.h"

#include "engine/director/Director.h"

namespace eng {

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    setContentSize(Director::instance().getWinSize());
    return true;
}

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::instance().getWinSize());
    return true;
}

}  // namespace eng
