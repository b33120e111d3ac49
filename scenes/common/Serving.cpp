#include "scenes/common/Serving.h"

#include "engine/actions/Intervals.h"
#include "scenes/common/KitActions.h"
#include "scenes/common/SceneKit.h"

namespace {
eng::Sprite* addTo(eng::Node* parent, const char* file, eng::Vec2 at, float scale) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}
}  // namespace

Vessel addVessel(SceneKit& scene, const VesselLayers& layers, float scale) {
    Vessel vessel;
    vessel.back = addTo(&scene, layers.back, {}, scale);
    vessel.liquid = addTo(vessel.back, layers.liquid, {layers.liquidX, 0}, 1);
    vessel.liquid->setAnchorPoint({0.5f, 0});
    vessel.liquid->setScale(0.6f, 0);
    vessel.liquid->setVisible(false);
    vessel.front = addTo(vessel.back, layers.front, layers.frontAt, 1);
    return vessel;
}

void runPour(SceneKit& scene, const Pour& pour) {
    pour.container->runAction(kit::sequence(
        {kit::moveTo(0.35, pour.tipAt), eng::RotateBy::create(0.35, pour.tipDegrees),
         kit::call([&scene] { scene.CallSound("add_water.mp3"); }), kit::wait(0.75),
         eng::RotateBy::create(0.2, -pour.tipDegrees), kit::moveTo(0.35, pour.home)}));
    pour.containerLiquid->runAction(kit::sequence(
        {kit::wait(0.36), kit::show(), eng::ScaleTo::create(0.75, 0.6f, 0), kit::hide()}));
    pour.vesselLiquid->runAction(
        kit::sequence({kit::wait(0.4), kit::show(), kit::scaleTo(0.75, 1)}));
    pour.stream->runAction(
        kit::sequence({kit::wait(0.395), kit::show(), kit::wait(0.75), kit::hide()}));
}

void animateStream(eng::Node* stream, const char* frame1, const char* frame2, const char* frame3) {
    stream->setVisible(false);
    stream->runAction(
        eng::RepeatForever::create(eng::Animate::create({frame1, frame2, frame3}, 0.15)));
}
