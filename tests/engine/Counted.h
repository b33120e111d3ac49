#pragma once

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace engine_test {

// A node type that counts its live instances, to prove that the tree, the
// director and the managers free what nobody holds any more.
template <class Base>
class Counted : public Base {
public:
    static Counted* create() { return eng::makeAutoreleased<Counted>(); }
    Counted() { ++alive; }

    inline static int alive = 0;

protected:
    ~Counted() override { --alive; }
};

using CountedNode = Counted<eng::Node>;
using CountedScene = Counted<eng::Scene>;

}  // namespace engine_test
