#pragma once

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture.h"

namespace gltest {

// The frame every GL test draws into (requested pixels).
inline constexpr int kWidth = 240;
inline constexpr int kHeight = 320;

// The headless platform, made once per test program.
eng::Platform& platform();

// A running scene on the GL renderer, drawn into the platform's frame.
class GlSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    eng::Director& director() { return eng::Director::instance(); }
    eng::Scene* scene() { return scene_; }
    eng::GlRenderer& renderer() { return dynamic_cast<eng::GlRenderer&>(director().renderer()); }
    // Draws one frame and reads it back.
    eng::Image drawFrame();
    // A sprite of one colour, added to the scene at a world point.
    eng::Sprite* addSolid(int width, int height, eng::Color4B colour, eng::Vec2 position,
                          int z = 0);

private:
    eng::Scene* scene_ = nullptr;
};

// A picture of one colour.
eng::Texture* solidTexture(int width, int height, eng::Color4B colour);
// A picture of four equal quadrants: top-left, top-right, bottom-left, bottom-right.
eng::Texture* quadrantTexture(int size, eng::Color4B topLeft, eng::Color4B topRight,
                              eng::Color4B bottomLeft, eng::Color4B bottomRight);

// The pixel at a world point (x right, y up from the bottom row).
eng::Color4B pixelAt(const eng::Image& frame, int x, int y);

// Each channel within `tolerance` of the expected one.
::testing::AssertionResult colourNear(eng::Color4B actual, eng::Color4B expected,
                                      int tolerance = 2);

inline constexpr eng::Color4B kBlack{0, 0, 0, 255};
inline constexpr eng::Color4B kRed{255, 0, 0, 255};
inline constexpr eng::Color4B kGreen{0, 255, 0, 255};
inline constexpr eng::Color4B kBlue{0, 0, 255, 255};
inline constexpr eng::Color4B kWhite{255, 255, 255, 255};

}  // namespace gltest
