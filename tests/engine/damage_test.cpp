/*
 * Checks which pixels are redrawn when one frame follows another. Two draw lists are filled, one
 * for each frame, and addChangedPixels compares them and adds the differences to a damage region,
 * which cuts them to the frame and joins them into a few rectangles. A region must be reset with
 * the frame before anything is added. Textures take part too: a canvas painted between the two
 * recordings counts as a change although the quads are equal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListDiff.h"
#include "engine/render/QuadArea.h"
#include "engine/render/Texture.h"

using eng::DamageRegion;
using eng::DrawList;
using eng::PixelRect;

namespace {

constexpr PixelRect kFrame{0, 0, 100, 200};

// --- the region -------------------------------------------------------------------

struct RegionCase {
    const char* what;
    std::vector<PixelRect> added;
    std::vector<PixelRect> expected;
};

class Region : public ::testing::TestWithParam<RegionCase> {};

TEST_P(Region, KeepsAFewRectanglesThatDoNotOverlap) {
    DamageRegion region;
    region.reset(kFrame);
    for (const PixelRect& rect : GetParam().added) region.add(rect);
    EXPECT_EQ(region.rects(), GetParam().expected) << GetParam().what;
}

// In the swallowing case 5..25 meets both 0..10 and 20..30, and the joined box is 0..30 on each
// axis. In the last case 15000 of the frame's 20000 pixels are damaged, and the region gives up
// detail for the whole frame.
INSTANTIATE_TEST_SUITE_P(
    Damage, Region,
    ::testing::Values(
        RegionCase{"apart", {{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
        RegionCase{"overlapping: their box", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        RegionCase{"inside another", {{0, 0, 20, 20}, {5, 5, 5, 5}}, {{0, 0, 20, 20}}},
        RegionCase{"a box that meets a third swallows it too",
                   {{0, 0, 10, 10}, {20, 20, 10, 10}, {5, 5, 20, 20}},
                   {{0, 0, 30, 30}}},
        RegionCase{"cut to the frame", {{90, 190, 20, 20}}, {{90, 190, 10, 10}}},
        RegionCase{"outside or empty: nothing", {{200, 0, 5, 5}, {10, 10, 0, 5}}, {}},
        RegionCase{"most of the frame: all of it", {{0, 0, 100, 150}}, {kFrame}}));

TEST(Damage, RegionMergesThePairThatCostsLeastWhenItHoldsTooMany) {
    DamageRegion region;
    region.reset(kFrame);
    // A row of small squares 10 apart, and one far below.
    for (int i = 0; i < static_cast<int>(DamageRegion::kMaxRects); ++i)
        region.add({i * 12, 0, 2, 2});
    region.add({0, 190, 2, 2});
    ASSERT_EQ(region.rects().size(), DamageRegion::kMaxRects);
    // Joining two neighbours costs 14 * 2 = 28 pixels for 8 that changed, the same for each
    // neighbouring pair, so the first pair wins and its box goes to the end of the list. The area
    // is then that 28, plus 4 for each square left alone, the far one included.
    EXPECT_EQ(region.rects().back(), (PixelRect{0, 0, 14, 2})) << "the two first squares";
    EXPECT_EQ(region.area(), (DamageRegion::kMaxRects - 2) * 4 + 4 + 28);
}

// --- what changed between two frames ----------------------------------------------

eng::QuadCommand quadAt(float x, float y, float size, eng::Texture* texture = nullptr) {
    eng::QuadCommand quad;
    quad.texture = texture;
    // The corners run row by row, not around the outline; the diamond further down keeps to the
    // same order.
    quad.corners[0] = {x, y};
    quad.corners[1] = {x + size, y};
    quad.corners[2] = {x, y + size};
    quad.corners[3] = {x + size, y + size};
    return quad;
}

// What draws the quads: the same nodes from frame to frame.
const int kSources[4] = {};

// A frame of three sources drawing one quad each, the second inside a
// scroll view's scissor.
struct Frame {
    // The third quad covers 60.5..70.5, which touches the pixels from 60 up to 71; that is why its
    // damage is 11 wide.
    eng::QuadCommand quads[3] = {quadAt(0, 0, 100), quadAt(10, 10, 10), quadAt(60.5f, 60.5f, 10)};
    PixelRect scissor{0, 0, 100, 100};
    bool secondFirst = false;  // the two last drawn the other way round

    void drawInto(DrawList& list) const {
        list.reset(kFrame);
        const int order[3] = {0, secondFirst ? 2 : 1, secondFirst ? 1 : 2};
        for (const int i : order) {
            // The address stands for the drawer and must be the same in both lists, or a quad
            // could not be matched with its earlier self.
            list.setSource(&kSources[i]);
            if (i == 1) list.pushScissor(scissor);
            list.addQuad(quads[i]);
            if (i == 1) list.popScissor();
        }
    }
};

std::vector<PixelRect> changed(const Frame& before, const Frame& after) {
    DrawList a, b;
    before.drawInto(a);
    after.drawInto(b);
    DamageRegion damage;
    damage.reset(kFrame);
    addChangedPixels(a, b, damage);
    return damage.rects();
}

TEST(Damage, AnUnchangedFrameChangesNothing) {
    EXPECT_TRUE(changed(Frame(), Frame()).empty());
}

TEST(Damage, AMovedQuadDamagesWhereItWasAndWhereItIs) {
    Frame moved;
    moved.quads[2] = quadAt(80, 150, 10);
    EXPECT_EQ(changed(Frame(), moved),
              (std::vector<PixelRect>{{80, 150, 10, 10}, {60, 60, 11, 11}}));
}

TEST(Damage, ATintDamagesTheQuadOnly) {
    Frame tinted;
    tinted.quads[1].color = {10, 20, 30, 255};
    EXPECT_EQ(changed(Frame(), tinted), (std::vector<PixelRect>{{10, 10, 10, 10}}));
}

TEST(Damage, ANewScissorDamagesWhatItLimits) {
    Frame cut;
    cut.scissor = {0, 0, 15, 15};
    // The quad showed 10..20 before and shows 10..15 now, so the damage is the larger box it had
    // before.
    EXPECT_EQ(changed(Frame(), cut), (std::vector<PixelRect>{{10, 10, 10, 10}}));
}

TEST(Damage, SwappedDrawingOrderDamagesTheQuadThatMoved) {
    Frame swapped;
    swapped.secondFirst = true;
    EXPECT_EQ(changed(Frame(), swapped).size(), 1u);
}

TEST(Damage, ATextureDrawnIntoDamagesTheQuadsShowingIt) {
    const eng::RefPtr<eng::Texture> canvas =
        eng::Texture::createWithImage(eng::Image{4, 4, std::vector<uint8_t>(64, 255)});
    eng::AutoreleasePool::instance().drain();  // the handle alone keeps it
    Frame before;
    before.quads[2].texture = canvas.get();
    DrawList a;
    before.drawInto(a);
    // Both lists hold equal quads with the same texture pointer, so the change can only be seen by
    // what each list noted of the texture while it was filled.
    canvas->contentChanged();
    DrawList b;
    before.drawInto(b);
    DamageRegion damage;
    damage.reset(kFrame);
    addChangedPixels(a, b, damage);
    EXPECT_EQ(damage.rects(), (std::vector<PixelRect>{{60, 60, 11, 11}}));
}

// A canvas painted in one corner damages where that corner shows, the
// picture upright or flipped (as a render texture's rows run), with a texel
// of filtering and a pixel of rounding around it.
struct PaintedCase {
    const char* what;
    bool flipped;
    PixelRect expected;
};

class PaintedCanvas : public ::testing::TestWithParam<PaintedCase> {};

TEST_P(PaintedCanvas, DamagesWhereThePaintShows) {
    const eng::RefPtr<eng::Texture> canvas =
        eng::Texture::createWithImage(eng::Image{100, 100, std::vector<uint8_t>(40000, 255)});
    eng::AutoreleasePool::instance().drain();  // the handle alone keeps it
    eng::QuadCommand quad = quadAt(0, 0, 100, canvas.get());
    // Upright, v is 1 at y 0 and 0 at y 100, so painted rows 20..40 show at y 60..80; flipped they
    // show at 20..40. Two pixels of margin make that 58..82 or 18..42, and columns 10..30 become
    // 8..32.
    const float bottom = GetParam().flipped ? 0.0f : 1.0f;
    quad.uv[0] = {0, bottom};
    quad.uv[1] = {1, bottom};
    quad.uv[2] = {0, 1 - bottom};
    quad.uv[3] = {1, 1 - bottom};
    DrawList a, b;
    for (DrawList* list : {&a, &b}) {
        list->reset(kFrame);
        list->setSource(&kSources[0]);
        list->addQuad(quad);
        // Only the change made after the first list was filled lies between the two; the one after
        // the second list must not matter.
        canvas->contentChanged({10, 20, 30, 40});
    }
    DamageRegion damage;
    damage.reset(kFrame);
    addChangedPixels(a, b, damage);
    EXPECT_EQ(damage.rects(), std::vector<PixelRect>{GetParam().expected}) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Damage, PaintedCanvas,
                         ::testing::Values(PaintedCase{"upright", false, {8, 58, 24, 24}},
                                           PaintedCase{"flipped", true, {8, 18, 24, 24}}));

TEST(Damage, ACanvasChangedMoreThanItRemembersDamagesAllOfIt) {
    const eng::RefPtr<eng::Texture> canvas =
        eng::Texture::createWithImage(eng::Image{100, 100, std::vector<uint8_t>(40000, 255)});
    eng::AutoreleasePool::instance().drain();  // the handle alone keeps it
    const uint64_t before = canvas->contentSerial();
    // The boxes of all twenty would join to 0..20, so the full size in the result shows that the
    // canvas fell back to everything.
    for (int i = 0; i < 20; ++i) canvas->contentChanged({i, i, i + 1, i + 1});
    EXPECT_EQ(canvas->changedBetween(before, canvas->contentSerial()),
              (eng::PixelBox{0, 0, 100, 100}));
    const uint64_t recent = canvas->contentSerial();
    canvas->contentChanged({1, 2, 3, 4});
    canvas->contentChanged({5, 1, 6, 2});
    // A PixelBox holds two corners, not an origin and a size: 1..3 and 5..6 join to 1..6 across,
    // 2..4 and 1..2 join to 1..4 down.
    EXPECT_EQ(canvas->changedBetween(recent, canvas->contentSerial()), (eng::PixelBox{1, 1, 6, 4}));
}

TEST(Damage, AQuadAddedInTheMiddleDamagesItselfAlone) {
    DrawList a, b;
    Frame frame;
    frame.drawInto(a);
    b.reset(kFrame);
    for (int i = 0; i < 3; ++i) {
        b.setSource(&kSources[i]);
        b.addQuad(frame.quads[i]);
        if (i == 0) {
            // A source the first list does not have, put between two that it has: matching by
            // position alone would shift the later quads and damage them too.
            b.setSource(&kSources[3]);
            b.addQuad(quadAt(30, 170, 5));
        }
    }
    DamageRegion damage;
    damage.reset(kFrame);
    addChangedPixels(a, b, damage);
    // The second quad lost its scissor, which changes nothing it draws but
    // counts; the third and the quad in front are as they were.
    EXPECT_EQ(damage.rects(), (std::vector<PixelRect>{{30, 170, 5, 5}, {10, 10, 10, 10}}));
}

TEST(Damage, CoveredAreaIsTheQuadCutToTheRectangle) {
    EXPECT_DOUBLE_EQ(coveredArea(quadAt(0, 0, 10), {5, 5, 100, 100}), 25);
    eng::QuadCommand diamond;  // a square of side sqrt(200) turned by 45 degrees
    diamond.corners[0] = {10, 0};
    diamond.corners[1] = {20, 10};
    diamond.corners[2] = {0, 10};
    diamond.corners[3] = {10, 20};
    // The diamond's diagonals are 20 long, so its area is 20 * 20 / 2 = 200, and a cut at x 10
    // halves it.
    EXPECT_NEAR(coveredArea(diamond, {0, 0, 100, 100}), 200, 1e-3);
    EXPECT_NEAR(coveredArea(diamond, {0, 0, 10, 100}), 100, 1e-3);
    EXPECT_EQ(coveredArea(diamond, {50, 50, 10, 10}), 0);
}

}  // namespace
