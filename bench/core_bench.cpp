#include <benchmark/benchmark.h>

#include "engine/actions/Compound.h"
#include "engine/actions/Intervals.h"
#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"

using namespace eng;

namespace {

Scene* freshRunningScene() {
    Director& director = Director::instance();
    director.reset();
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.drawFrame(0);
    return scene;
}

// 10,000 nodes, each with a never-ending move / scale / rotate sequence.
void BM_ActionUpdate10kNodes(benchmark::State& state) {
    Scene* scene = freshRunningScene();
    for (int i = 0; i < 10000; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.5, {10, 5}), ScaleTo::create(0.4, 1.2f, 0.8f), RotateBy::create(0.3, 45),
             MoveBy::create(0.5, {-10, -5}), ScaleTo::create(0.4, 1.0f)})));
    }
    ActionManager& actions = Director::instance().actionManager();
    actions.update(1.0 / 60.0);
    for (auto _ : state) actions.update(1.0 / 60.0);
    state.SetLabel("per frame");
    Director::instance().reset();
}
BENCHMARK(BM_ActionUpdate10kNodes)->Unit(benchmark::kMillisecond);

// A touch through 1,000 enabled touch listeners on 1,000 nodes.
void BM_TouchDispatch1000Listeners(benchmark::State& state) {
    Scene* scene = freshRunningScene();
    int heard = 0;
    for (int i = 0; i < 1000; ++i) {
        Node* node = Node::create();
        scene->addChild(node, i % 7);
        auto* listener = TouchesListener::create();
        listener->onTouchesBegan = [&](const std::vector<Touch*>&) { ++heard; };
        Director::instance().eventDispatcher().addListener(listener, node);
    }
    EventDispatcher& events = Director::instance().eventDispatcher();
    for (auto _ : state) {
        events.touchBegan(1, {100, 100});
        events.touchEnded(1, {100, 100});
    }
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * 2);
    Director::instance().reset();
}
BENCHMARK(BM_TouchDispatch1000Listeners)->Unit(benchmark::kMicrosecond);

}  // namespace
