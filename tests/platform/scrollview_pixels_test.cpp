#include <gtest/gtest.h>

#include "engine/nodes/Sprite.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollView.h"
#include "tests/platform/GlTestSupport.h"

using namespace eng;
using gltest::colourNear;
using gltest::pixelAt;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A 200 x 200 view at (20, 60) over a 200 x 600 list of three bands, red at
// the bottom, green, blue at the top, with a white button in the blue band.
class ScrollViewPixels : public gltest::GlSceneTest {
protected:
    void SetUp() override {
        GlSceneTest::SetUp();
        director().textureCache().add("white button", gltest::solidTexture(40, 40, gltest::kWhite));
        view_ = ScrollView::create();
        view_->setPosition(20, 60);
        view_->setContentSize({200, 200});
        view_->setInnerContainerSize({200, 600});
        const Color4B bands[] = {gltest::kRed, gltest::kGreen, gltest::kBlue};
        for (int i = 0; i < 3; ++i) {
            Sprite* band = Sprite::createWithTexture(gltest::solidTexture(200, 200, bands[i]));
            band->setAnchorPoint({0, 0});
            band->setPosition(0, 200.0f * static_cast<float>(i));
            view_->getInnerContainer()->addChild(band);
        }
        Button* button = Button::create("white button");
        button->setPosition(100, 500);
        view_->getInnerContainer()->addChild(button);
        view_->jumpToBottom();
        scene()->addChild(view_);
    }

    void stepSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            director().drawFrame(kFrame);
    }

    ScrollView* view_ = nullptr;
};

TEST_F(ScrollViewPixels, GlideToTheTopShowsTheTopBandAndStaysClipped) {
    Image frame = drawFrame();
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 160), gltest::kRed));
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 290), gltest::kBlack));  // green band, clipped

    view_->scrollToTop(1.0f, true);
    stepSeconds(0.5);
    // Eased out, half the time covers 87.5 % of the way: container at -350,
    // green from world y -90 to 110, blue from 110 to 310.
    frame = drawFrame();
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 85), gltest::kGreen));
    EXPECT_TRUE(colourNear(pixelAt(frame, 60, 200), gltest::kBlue));
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 30), gltest::kBlack));
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 290), gltest::kBlack));

    stepSeconds(0.5);
    frame = drawFrame();
    EXPECT_TRUE(colourNear(pixelAt(frame, 60, 80), gltest::kBlue));
    EXPECT_TRUE(colourNear(pixelAt(frame, 60, 250), gltest::kBlue));
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 160), gltest::kWhite));  // the button
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 30), gltest::kBlack));   // green band, clipped
    EXPECT_TRUE(colourNear(pixelAt(frame, 10, 160), gltest::kBlack));   // left of the view
}

}  // namespace
