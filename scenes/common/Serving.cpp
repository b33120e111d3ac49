/*
 * Builds a layered vessel and plays the timed pour that fills it. A vessel's liquid starts
 * flattened to zero height and hidden, and the pour later shows it and scales it up. The pour is
 * four action sequences started in the same call; they keep together only through shared
 * durations, as none of them waits for another.
 */
#include "scenes/common/Serving.h"

#include <utility>

#include "engine/actions/Intervals.h"
#include "scenes/common/KitActions.h"
#include "scenes/common/SceneKit.h"

namespace kit {

Vessel addVessel(SceneKit& scene, const VesselLayers& layers, float scale) {
    Vessel vessel;
    vessel.back = SceneKit::addSprite(&scene, layers.back, {}, scale);
    vessel.liquid = SceneKit::addSprite(vessel.back, layers.liquid, {layers.liquidX, 0}, 1);
    // Anchored at its bottom centre, the liquid keeps its foot on the back's lower edge while its
    // height grows from 0.
    vessel.liquid->setAnchorPoint({0.5f, 0});
    vessel.liquid->setScale(0.6f, 0);
    vessel.liquid->setVisible(false);
    vessel.front = SceneKit::addSprite(vessel.back, layers.front, layers.frontAt, 1);
    return vessel;
}

Vessel bringVessel(SceneKit& scene, const VesselLayers& layers, float scale, float y,
                   std::function<void()> arrived) {
    const Vessel vessel = addVessel(scene, layers, scale);
    vessel.back->setPosition(scene.centred({-200, y}));
    vessel.back->runAction(
        kit::sequence({kit::moveTo(0.35, scene.centred({120, y})), kit::call(std::move(arrived))}));
    return vessel;
}

void runPour(SceneKit& scene, const Pour& pour) {
    // The liquid runs only while the container is fully tipped, so the stream,
    // drawn for that angle, falls straight down.
    constexpr double kMove = 0.35;
    constexpr double kTip = 0.35;
    constexpr double kHold = 0.75;
    // The container is tipped at 0.70 s and starts back at 0.70 + 0.75 = 1.45 s, when the stream
    // hides and both liquids stop.
    constexpr double kTipped = kMove + kTip;
    pour.container->runAction(kit::sequence(
        {kit::moveTo(kMove, pour.tipAt), eng::RotateBy::create(kTip, pour.tipDegrees),
         kit::call([&scene] { scene.playSound("add_water.mp3"); }), kit::wait(kHold),
         eng::RotateBy::create(0.2, -pour.tipDegrees), kit::moveTo(0.35, pour.home)}));
    pour.containerLiquid->runAction(kit::sequence(
        {kit::wait(kTipped), kit::show(), eng::ScaleTo::create(kHold, 0.6f, 0), kit::hide()}));
    // Starts 0.05 s after the stream appears and runs 0.05 s shorter, so it still ends at 0.75 +
    // 0.70 = 1.45 s.
    pour.vesselLiquid->runAction(
        kit::sequence({kit::wait(kTipped + 0.05), kit::show(), kit::scaleTo(kHold - 0.05, 1)}));
    pour.stream->runAction(
        kit::sequence({kit::wait(kTipped), kit::show(), kit::wait(kHold), kit::hide()}));
}

void animateStream(eng::Node* stream, const char* frame1, const char* frame2, const char* frame3) {
    stream->setVisible(false);
    stream->runAction(
        eng::RepeatForever::create(eng::Animate::create({frame1, frame2, frame3}, 0.15)));
}

}  // namespace kit
