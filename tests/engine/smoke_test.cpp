/*
 * Checks that a one-second wait followed by a call, run as a sequence on a node in a headless app,
 * fires on the sixtieth frame.
 */
#include <gtest/gtest.h>

#include "engine/actions/Compound.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/nodes/Sprite.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;

TEST(EngineSmoke, WaitThenCallRunsOnFrameSixty) {
    testing_support::HeadlessApp app;
    Scene* scene = Scene::create();
    app.director().runWithScene(scene);
    int calledOnFrame = -1;
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(Sequence::create({DelayTime::create(1.0), CallFunc::create([&] {
                                          calledOnFrame = static_cast<int>(app.director().getFrameCount());
                                      })}));
    // Ten frames more than needed, so a slightly late call shows its real frame, not the initial
    // -1.
    app.stepFrames(70);
    EXPECT_EQ(calledOnFrame, 59);  // frame counter counts frames finished before this one
}
