/*
 * Renders labels in a headless app and checks their size, picture, tint, alignment and choice of
 * font. Most tests create a label from a DejaVu font file in the system's font folder, so that
 * font has to be installed, and then measure the content size or the alpha values of the rendered
 * image. Warnings about fonts are remembered for the whole process; tests that count them
 * therefore use fresh font names and open a WarningLog before creating the label.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningLog.h"

namespace {

using namespace eng;
using testing_support::WarningLog;

const std::string kFontFolder = "/usr/share/fonts/truetype/dejavu";
// Built from the constant above, which works because globals of one source file are initialised in
// the order they are defined.
const std::string kFont = kFontFolder + "/DejaVuSans.ttf";

// Font names nobody used before in this process: each font warns only once.
std::string unusedFontName(const std::string& stem) {
    // The serial keeps names apart within the process and the process id keeps them apart between
    // runs going on side by side, as in "broken-4711-1.ttf".
    static int serial = 0;
    return stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".ttf";
}

// Leftmost and rightmost inked columns of the picture rows [top, bottom).
std::pair<int, int> inkColumns(const Image& image, int top, int bottom) {
    // These start values survive when no pixel is inked, giving left = width and right = -1.
    // Callers detect that case by left being greater than right.
    int left = image.width;
    int right = -1;
    // Alpha is the fourth byte of a pixel: in a picture 10 wide, pixel (2, 1) has it at (10 + 2) *
    // 4 + 3 = 51. The threshold of 128 leaves out the faint edges of glyphs.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

class LabelTest : public ::testing::Test {
protected:
    testing_support::HeadlessApp app_;
};

TEST_F(LabelTest, SizeFollowsTheText) {
    Label* one = Label::create("1", kFont, 40);
    Label* ten = Label::create("10", kFont, 40);
    Label* hundred = Label::create("100", kFont, 40);
    Label* twoLines = Label::create("10\n10", kFont, 40);
    Label* bigger = Label::create("10", kFont, 80);
    for (Label* label : {one, ten, hundred, twoLines, bigger}) ASSERT_TRUE(label);

    const Size s1 = one->getContentSize(), s10 = ten->getContentSize();
    EXPECT_GT(s1.width, 0);
    EXPECT_LT(s1.width, s10.width);
    EXPECT_LT(s10.width, hundred->getContentSize().width);
    // The height depends on the font size and the number of lines, not on the characters, so two
    // lines are exactly twice as high.
    EXPECT_EQ(s1.height, s10.height);
    EXPECT_EQ(twoLines->getContentSize().width, s10.width);
    EXPECT_EQ(twoLines->getContentSize().height, 2 * s10.height);
    // Doubling the font size need not double a height in whole pixels exactly, hence the
    // tolerance.
    EXPECT_NEAR(bigger->getContentSize().height, 2 * s10.height, 2);
    EXPECT_EQ(ten->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(ten->getTexture()->pixelSize(), s10);

    // New text renders again; the same text keeps the picture.
    ten->setString("100");
    EXPECT_EQ(ten->getString(), "100");
    EXPECT_EQ(ten->getContentSize(), hundred->getContentSize());
    const Texture* picture = ten->getTexture();
    ten->setString("100");
    EXPECT_EQ(ten->getTexture(), picture);
    ten->setString("");
    EXPECT_EQ(ten->getContentSize(), Size());
    EXPECT_EQ(ten->getTexture(), nullptr);
}

TEST_F(LabelTest, WhiteTextTintedByTheNodeColour) {
    Label* label = Label::create("Score:", kFont, 60);
    ASSERT_TRUE(label);
    const Image& image = label->getTexture()->image();
    int inked = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        // The AND of three bytes is 255 only if each of them is 255. Clear pixels are checked as
        // well, so the colour is white everywhere and the shape lies in alpha alone.
        EXPECT_EQ(image.rgba[i] & image.rgba[i + 1] & image.rgba[i + 2], 255);
        inked += image.rgba[i + 3] > 200;
    }
    // Keeps the loop above from passing on a picture without any text in it.
    EXPECT_GT(inked, 100);

    const Texture* picture = label->getTexture();
    label->setTextColor({250, 238, 120});
    EXPECT_EQ(label->getColor(), (Color3B{250, 238, 120}));
    EXPECT_EQ(label->getTexture(), picture);  // a colour change needs no new picture
}

TEST_F(LabelTest, AlignsShortLinesWithinTheWidest) {
    struct Case {
        TextAlignment alignment;
        const char* name;
    };
    for (const Case& c : {Case{TextAlignment::Left, "left"}, Case{TextAlignment::Center, "centre"},
                          Case{TextAlignment::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        // The first line is much narrower than the second, so the place of its ink reveals the
        // alignment.
        Label* label = Label::create("ii\nWWWWWWWW", kFont, 40);
        ASSERT_TRUE(label);
        if (c.alignment != TextAlignment::Center) {
            EXPECT_EQ(label->getAlignment(), TextAlignment::Center);  // the default
            label->setAlignment(c.alignment);
        }
        // Fetched after setAlignment(), which has to render the text again to move the short line.
        const Image& image = label->getTexture()->image();
        // Both lines are equally high, so the upper half holds just the short one.
        const auto [left, right] = inkColumns(image, 0, image.height / 2);
        ASSERT_LE(left, right);
        // Index of the last column. With a width of 201 it is 200: left ink must start before
        // column 25, right ink must end after 175, and for centred text both margins match when
        // left + right is about 200.
        const int room = image.width - 1;
        switch (c.alignment) {
            case TextAlignment::Left:
                EXPECT_LT(left, room / 8);
                break;
            case TextAlignment::Right:
                EXPECT_GT(right, room - room / 8);
                break;
            case TextAlignment::Center:
                EXPECT_NEAR(left + right, room, 4);
                break;
        }
    }
}

TEST_F(LabelTest, FindsFontsThroughTheSearchPaths) {
    app_.director().textureCache().setSearchPaths({kFontFolder});
    WarningLog log;
    Label* byName = Label::create("60", "DejaVuSans.ttf", 95);
    ASSERT_TRUE(byName);
    // A warning here would mean the fallback font was used instead of the one in the search path.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(byName->getContentSize(), Label::create("60", kFont, 95)->getContentSize());
}

TEST_F(LabelTest, MissingOrBrokenFontFallsBackWithOneWarning) {
    const testing_support::TempFolder folder;
    const std::string broken = folder.file(unusedFontName("broken"));
    std::ofstream(broken) << "not a font";
    // One font does not exist and the other exists but cannot be parsed; both must end in the
    // fallback.
    for (const std::string& font : {unusedFontName("DS-DIGIB"), broken}) {
        SCOPED_TRACE(font);
        WarningLog log;
        Label* first = Label::create("60", font, 95);
        Label* second = Label::create("00", font, 95);
        ASSERT_TRUE(first && second);
        EXPECT_GT(first->getContentSize().width, 0);
        EXPECT_GT(second->getContentSize().width, 0);
        // Two labels were created with the same bad font, yet one warning is expected.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(font), std::string::npos) << log.lines[0];
    }
}

TEST_F(LabelTest, WithoutAnyFontTheLabelIsEmpty) {
    Font::setFallbackPaths({"/nonexistent/fallback.ttf"});
    WarningLog log;
    Label* label = Label::create("Missed:", unusedFontName("LilitaOne-Regular"), 60);
    // The override is lifted right after the label is created, before an ASSERT could leave the
    // test early and carry it into later tests.
    Font::setFallbackPaths({});
    ASSERT_TRUE(label);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(label->getContentSize(), Size());
    label->setString("12");
    EXPECT_EQ(label->getContentSize(), Size());

    Scene* scene = Scene::create();
    scene->addChild(label);
    app_.director().runWithScene(scene);
    app_.stepFrames(1);
    // The cast to a reference throws if another renderer is installed, so the count cannot come
    // from the wrong one.
    EXPECT_EQ(dynamic_cast<NullRenderer&>(app_.director().renderer()).quadsLastFrame(), 0u);
}

TEST_F(LabelTest, SizesOutsideTheRangeGiveAnEmptyLabel) {
    // NaN compares false with everything, so a plain test for size <= 0 would let it through. All
    // of these still return a label, just one without a size.
    for (float size : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 1e6f}) {
        SCOPED_TRACE(size);
        Label* label = Label::create("5", kFont, size);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getContentSize(), Size());
    }
}

}  // namespace
