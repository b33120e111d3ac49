#include <gtest/gtest.h>

#include "tests/platform/GlTestSupport.h"
#include "tests/platform/MixedScene.h"

#include "engine/nodes/Sprite.h"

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

// Large pictures with a transparent edge around an opaque middle, drawn
// scaled, flipped, tinted and between pixels: their middle drawn without
// blending must come out as the one blended quad does.
TEST_F(Shortcuts, AnOpaqueInsideDrawnApartLeavesEveryPixelAsOneQuadDrawsIt) {
    struct Case {
        float scale;
        bool flipped;
        eng::Vec2 at;
    };
    const Case cases[] = {{0.7f, false, {120, 160}},
                          {1.13f, true, {97.3f, 171.6f}},
                          {0.93f, false, {150.5f, 140.25f}}};
    eng::Texture* picture = gltest::gradientTexture(320, 320, 0, 8);
    ASSERT_FALSE(picture->opaqueInsideBox().empty());
    addSolid(gltest::kWidth, gltest::kHeight, {30, 60, 90, 255}, {120, 160});
    for (const Case& c : cases) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(picture);
        sprite->setScale(c.scale);
        sprite->setFlippedX(c.flipped);
        sprite->setPosition(c.at);
        scene()->addChild(sprite);
    }
    scene()->getChildren().back()->setColor({200, 255, 120});
    renderer().setShortcuts(false);
    const eng::Image blended = drawFrame();
    const std::size_t blendedCalls = renderer().drawCallsLastFrame();
    renderer().setShortcuts(true);
    const eng::Image apart = drawFrame();
    EXPECT_GT(renderer().drawCallsLastFrame(), blendedCalls) << "no inside was drawn apart";
    ASSERT_EQ(apart.rgba.size(), blended.rgba.size());
    EXPECT_TRUE(apart.rgba == blended.rgba);
}

}  // namespace
