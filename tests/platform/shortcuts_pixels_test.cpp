#include <gtest/gtest.h>

#include "tests/platform/GlTestSupport.h"
#include "tests/platform/MixedScene.h"

namespace {

class Shortcuts : public gltest::GlSceneTest {};

// Blending off for opaque quads, the shader without alpha test and the
// stencil cleared only for clips must leave every pixel as the full path
// draws it, frame after frame.
TEST_F(Shortcuts, LeaveEveryPixelOfEveryKindOfQuadAsTheFullPathDrawsIt) {
    gltest::addMixedScene(*scene());
    eng::Image full[2], quick[2];
    renderer().setShortcuts(false);
    for (eng::Image& frame : full) frame = drawFrame();
    renderer().setShortcuts(true);
    for (eng::Image& frame : quick) frame = drawFrame();
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(quick[i].rgba.size(), full[i].rgba.size());
        EXPECT_TRUE(quick[i].rgba == full[i].rgba) << "frame " << i;
    }
    EXPECT_TRUE(full[0].rgba == full[1].rgba);
}

}  // namespace
