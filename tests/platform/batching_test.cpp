#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/nodes/Sprite.h"
#include "engine/render/QuadBatch.h"
#include "tests/platform/GlTestSupport.h"

using namespace eng;
using gltest::colourNear;
using gltest::pixelAt;

namespace {

struct BatchCase {
    // One letter per sprite in drawing order: the texture (A, B) in upper
    // case for normal blending, lower case for additive.
    std::string sprites;
    std::size_t drawCalls;
};

void PrintTo(const BatchCase& c, std::ostream* out) {
    *out << c.sprites;
}

class Batching : public gltest::GlSceneTest, public ::testing::WithParamInterface<BatchCase> {};

// Sprites are added in reverse and ordered by z, so the drawing order comes
// from the z-order alone.
TEST_P(Batching, OneDrawCallPerRunOfEqualTextureAndBlend) {
    const BatchCase& c = GetParam();
    Texture* a = gltest::solidTexture(4, 4, gltest::kRed);
    Texture* b = gltest::solidTexture(4, 4, gltest::kGreen);
    for (int i = static_cast<int>(c.sprites.size()) - 1; i >= 0; --i) {
        const char letter = c.sprites[static_cast<std::size_t>(i)];
        Sprite* sprite = Sprite::createWithTexture(std::toupper(letter) == 'A' ? a : b);
        if (std::islower(letter)) sprite->setBlendFunc(BlendFunc::additive());
        sprite->setPosition(10.0f + 8.0f * static_cast<float>(i), 50);
        scene()->addChild(sprite, i);
    }
    drawFrame();
    EXPECT_EQ(renderer().drawCallsLastFrame(), c.drawCalls);
}

INSTANTIATE_TEST_SUITE_P(Cases, Batching,
                         ::testing::Values(BatchCase{"AAAAAAAAAAAA", 1},
                                           BatchCase{"AAAAAABBBBBB", 2},
                                           BatchCase{"ABABABABABAB", 12},
                                           BatchCase{"AABBAABBAABB", 6},
                                           BatchCase{"AAAaaaAAA", 3}));

class BatchOverflow : public gltest::GlSceneTest {};

// More quads than one batch holds: the overflow goes into a second draw
// call and the last sprite is still drawn.
TEST_F(BatchOverflow, AFullBatchIsDrawnAndANewOneStarted) {
    Texture* texture = gltest::solidTexture(2, 2, gltest::kRed);
    for (std::size_t i = 0; i < QuadBatch::kMaxQuads; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(5, 5);
        scene()->addChild(sprite);
    }
    Sprite* last = Sprite::createWithTexture(texture);
    last->setPosition(200, 300);
    last->setScale(5);
    scene()->addChild(last);
    const Image frame = drawFrame();
    EXPECT_EQ(renderer().drawCallsLastFrame(), 2u);
    EXPECT_TRUE(colourNear(pixelAt(frame, 200, 300), gltest::kRed));
}

}  // namespace
