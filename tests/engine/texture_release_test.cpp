#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PatternImage.h"
#include "tests/support/TempFolder.h"

using namespace eng;
using testing_support::HeadlessApp;
using testing_support::patternImage;
using testing_support::TempFolder;

namespace {

// A page of a colouring book: larger than the small pictures kept.
constexpr int kPageSide = 700;
// A button's picture: small enough to stay.
constexpr int kButtonSide = 40;

class TextureRelease : public ::testing::Test {
protected:
    TextureRelease() {
        cache().setSearchPaths({folder_.path().string()});
        write("page_1.png", patternImage(kPageSide, kPageSide));
        write("page_2.png", patternImage(kPageSide - 1, kPageSide));
        write("button.png", patternImage(kButtonSide, kButtonSide));
        write("pressed.png", patternImage(kButtonSide / 2, kButtonSide));
    }

    static TextureCache& cache() { return Director::instance().textureCache(); }
    void write(const std::string& name, const Image& image) {
        ASSERT_TRUE(encodePng(image, folder_.file(name)));
    }
    // A sprite that stays for the whole test, as one in a running scene.
    static Sprite* kept(const std::string& file) {
        Sprite* sprite = Sprite::create(file);
        sprite->retain();
        return sprite;
    }

    HeadlessApp app_;
    TempFolder folder_;
};

// A page turned away from is let go after the frame (only the page shown
// stays); turned back to, it is the same picture again, from its file.
TEST_F(TextureRelease, APictureNothingShowsAnyMoreGoesAndComesBackTheSame) {
    Sprite* book = kept("page_1.png");
    app_.stepFrames(1);
    book->setTexture("page_2.png");
    ASSERT_EQ(cache().size(), 2u);
    app_.stepFrames(1);
    EXPECT_EQ(cache().size(), 1u);

    book->setTexture("page_1.png");
    app_.stepFrames(1);
    EXPECT_EQ(cache().size(), 1u);
    EXPECT_EQ(book->getTexture()->image().rgba, patternImage(kPageSide, kPageSide).rgba);
    book->release();
}

// What stays: a small picture swapped away from, one asked for but not yet
// shown (a prefetch), and one made in memory, which has no file to come
// back from.
TEST_F(TextureRelease, SmallUnshownAndMadePicturesStay) {
    Sprite* button = kept("button.png");
    const Texture* up = button->getTexture();
    const Texture* page = cache().get("page_1.png");
    cache().add("made", Texture::createWithImage(patternImage(kPageSide, kPageSide)));
    app_.stepFrames(1);
    button->setTexture("pressed.png");
    app_.stepFrames(2);

    EXPECT_EQ(cache().size(), 4u);
    EXPECT_EQ(cache().get("button.png"), up);
    EXPECT_EQ(cache().get("page_1.png"), page);
    EXPECT_NE(cache().get("made"), nullptr);
    button->release();
}

}  // namespace
