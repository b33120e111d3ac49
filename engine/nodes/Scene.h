#pragma once

#include "engine/nodes/Node.h"

namespace eng {

// The root of one screen; sized to the window with its origin at the bottom left.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// A full-window container that game screens derive from.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace eng
