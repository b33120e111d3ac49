#include <benchmark/benchmark.h>

#include <vector>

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

// Reports the mean time of one event when each iteration delivers `events`.
void reportPerEvent(benchmark::State& state, int events) {
    state.SetItemsProcessed(state.iterations() * events);
    state.counters["per_event"] = benchmark::Counter(
        events, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 10,000 nodes, each with a never-ending move / scale / rotate sequence.
void BM_ActionUpdate10kNodes(benchmark::State& state) {
    Scene* scene = freshRunningScene();
    for (int i = 0; i < 10000; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.5, {10, 5}), ScaleTo::create(0.4, 1.2f, 0.8f),
                              RotateBy::create(0.3, 45), MoveBy::create(0.5, {-10, -5}),
                              ScaleTo::create(0.4, 1.0f)})));
    }
    ActionManager& actions = Director::instance().actionManager();
    actions.update(1.0 / 60.0);
    for (auto _ : state) actions.update(1.0 / 60.0);
    state.SetLabel("per frame");
    Director::instance().reset();
}
BENCHMARK(BM_ActionUpdate10kNodes)->Unit(benchmark::kMillisecond);

// 1,000 nodes spread over seven z-orders, each with one enabled multi-touch
// listener that hears every phase.
std::vector<Node*> nodesWithTouchListeners(Scene* scene, int& heard) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 1000; ++i) {
        Node* node = Node::create();
        scene->addChild(node, i % 7);
        auto* listener = TouchesListener::create();
        listener->onTouchesBegan = [&heard](const std::vector<Touch*>&) { ++heard; };
        listener->onTouchesEnded = [&heard](const std::vector<Touch*>&) { ++heard; };
        Director::instance().eventDispatcher().addListener(listener, node);
        nodes.push_back(node);
    }
    return nodes;
}

// A touch (began + ended) through 1,000 listeners in a tree that stays as it is.
void BM_TouchDispatch1000Listeners(benchmark::State& state) {
    Scene* scene = freshRunningScene();
    int heard = 0;
    nodesWithTouchListeners(scene, heard);
    EventDispatcher& events = Director::instance().eventDispatcher();
    for (auto _ : state) {
        events.touchBegan(1, {100, 100});
        events.touchEnded(1, {100, 100});
    }
    benchmark::DoNotOptimize(heard);
    reportPerEvent(state, 2);
    Director::instance().reset();
}
BENCHMARK(BM_TouchDispatch1000Listeners)->Unit(benchmark::kMicrosecond);

// The same, with one z-order change before every touch: the worst case, where
// the listener order has to be worked out again for each touch.
void BM_TouchDispatch1000ListenersChangingTree(benchmark::State& state) {
    Scene* scene = freshRunningScene();
    int heard = 0;
    Node* moving = nodesWithTouchListeners(scene, heard).front();
    EventDispatcher& events = Director::instance().eventDispatcher();
    for (auto _ : state) {
        moving->setLocalZOrder(moving->getLocalZOrder() == 0 ? 6 : 0);
        events.touchBegan(1, {100, 100});
        events.touchEnded(1, {100, 100});
    }
    benchmark::DoNotOptimize(heard);
    reportPerEvent(state, 2);
    Director::instance().reset();
}
BENCHMARK(BM_TouchDispatch1000ListenersChangingTree)->Unit(benchmark::kMicrosecond);

}  // namespace
