/*
 * Measures drawn text pixel by pixel: inkOf scans a captured frame, counts text-coloured pixels
 * inside the label's bounding box and anything but background outside it, and the tests compare
 * those counts and the inked columns.
 */
#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "tests/platform/GlTestSupport.h"

using namespace eng;
using gltest::colourNear;
using gltest::pixelAt;

namespace {

const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class LabelPixels : public gltest::GlSceneTest {
protected:
    struct Ink {
        int inTextColour = 0;  // pixels of the full text colour inside the label's box
        int strayOutside = 0;  // pixels other than the background outside it
        // With no ink found, right stays below left, as both start at the opposite end.
        int left = gltest::kWidth, right = -1;  // inked columns
    };
    Ink inkOf(const Image& frame, const Label& label, Color4B colour) {
        const Rect box = label.getBoundingBox();
        Ink ink;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const Color4B c = pixelAt(frame, x, y);
                // The pixel's centre is tested, so a box edge running between two pixels assigns
                // each of them clearly.
                if (!box.containsPoint({x + 0.5f, y + 0.5f})) {
                    // Tolerance 0 here counts even a faint edge pixel as stray, while the text
                    // colour below may differ by 3.
                    ink.strayOutside += !colourNear(c, gltest::kBlack, 0);
                } else if (colourNear(c, colour, 3)) {
                    ++ink.inTextColour;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                }
            }
        }
        return ink;
    }
};

TEST_F(LabelPixels, DrawsTheTextColourInsideItsBoxOnly) {
    const Color4B yellow{250, 238, 120, 255};
    Label* label = Label::create("60", kBoldFont, 72);
    ASSERT_TRUE(label);
    label->setTextColor({yellow.r, yellow.g, yellow.b});
    label->setPosition(120, 160);
    scene()->addChild(label);

    const Ink ink = inkOf(drawFrame(), *label, yellow);
    EXPECT_EQ(ink.strayOutside, 0);
    EXPECT_GT(ink.inTextColour, 300);
}

TEST_F(LabelPixels, NewTextIsDrawnCentredOnTheSamePoint) {
    Label* label = Label::create("1", kBoldFont, 48);
    ASSERT_TRUE(label);
    label->setPosition(120, 160);
    scene()->addChild(label);
    const Ink one = inkOf(drawFrame(), *label, gltest::kWhite);

    label->setString("10000");
    const Ink many = inkOf(drawFrame(), *label, gltest::kWhite);
    EXPECT_EQ(many.strayOutside, 0);
    EXPECT_GT(many.right - many.left, 3 * (one.right - one.left));
    // The sum of the outer columns is twice the centre, so a tolerance of 6 lets the ink lie 3
    // pixels off x 120.
    EXPECT_NEAR(many.left + many.right, 2 * 120, 6);
}

}  // namespace
