#pragma once

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "tests/support/HeadlessApp.h"

namespace engine_test {

// A running scene holding one node of type NodeType. Frames run through
// run() are numbered from 1: the first frame after the test set something up.
template <class NodeType>
class RunningNodeTest : public ::testing::Test {
protected:
    RunningNodeTest() {
        scene_ = eng::Scene::create();
        app_.director().runWithScene(scene_);
        app_.stepFrames(1, 0);
        node_ = NodeType::create();
        scene_->addChild(node_);
    }

    void run(int frames, double dt = testing_support::HeadlessApp::kFrame) {
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            app_.director().drawFrame(dt);
        }
    }

    testing_support::HeadlessApp app_;
    eng::Scene* scene_ = nullptr;
    eng::Node* node_ = nullptr;
    int frame_ = 0;
};

}  // namespace engine_test
