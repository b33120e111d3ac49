#pragma once

#include <vector>

#include "engine/nodes/Node.h"

namespace eng {

// The root of one screen; sized to the window with its origin at the bottom left.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

class Touch;

// A full-window container that game screens derive from. A screen binds its
// touches listener to these handlers and overrides the ones it needs.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    virtual void onTouchesBegan(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& /*touches*/) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& /*touches*/) {}
};

}  // namespace eng
