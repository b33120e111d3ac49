/*
 * Covers the way of a picture from PNG file to texture and back: encoding and decoding, refusal of
 * bad files, decoding on worker threads and saving a screenshot. Test pictures are generated,
 * encoded into a temporary folder and, for some bad cases, altered byte by byte; the texture cache
 * then finds them through its search path. WarningLog objects collect the warnings, so where one
 * is created decides which calls are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>

#include <zlib.h>

#include "engine/base/Files.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"
#include "tests/platform/GlTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningLog.h"

using namespace eng;

namespace {

// Alpha runs with x + y, so the pictures hold clear and half-clear pixels whose colours must
// survive the codec too; pixel (0, 0) has alpha 0 but blue 77.
Image gradient(int width, int height) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(x * 255 / width),
                                                 static_cast<uint8_t>(y * 255 / height), 77,
                                                 static_cast<uint8_t>((x + y) % 256)});
    return image;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << bytes;
}

struct BadFileCase {
    const char* name;
    // Bytes written for the picture: none (missing file), a cut-off PNG,
    // something that is no PNG at all, a valid PNG whose header claims
    // 100000 x 100000 pixels, or a whole valid PNG wider than any window.
    enum Kind { Missing, Truncated, Garbage, Oversized, TooWide } kind;
};

// The same PNG with another size in its header (and a matching checksum).
std::string withHeaderSize(std::string png, uint32_t side) {
    // A PNG starts with 8 signature bytes and the 4-byte length of the header chunk, so its type
    // is at 12 and its 13 data bytes run from 16 to 28, followed by the checksum at 29.
    constexpr std::size_t kIhdrType = 12, kIhdrData = 16, kIhdrCrc = 29;
    // The index modulo 4 writes the side twice, as width and as height, highest byte first: 100000
    // is 00 01 86 A0.
    for (std::size_t i = 0; i < 8; ++i)
        png[kIhdrData + i] = static_cast<char>((side >> (8 * (3 - i % 4))) & 0xFF);
    const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + kIhdrType);
    // The checksum covers the 4 type bytes and 13 data bytes. Without a matching one the file
    // could be refused as damaged before its size is looked at.
    const uLong crc = crc32(0L, chunk, 17);
    for (std::size_t i = 0; i < 4; ++i)
        png[kIhdrCrc + i] = static_cast<char>((crc >> (8 * (3 - i))) & 0xFF);
    return png;
}

std::string badBytes(const std::string& goodPng, BadFileCase::Kind kind) {
    // Only Garbage reaches the default here; the caller handles Missing and TooWide itself and
    // does not pass them.
    switch (kind) {
        case BadFileCase::Truncated:
            return goodPng.substr(0, goodPng.size() / 2);
        case BadFileCase::Oversized:
            return withHeaderSize(goodPng, 100000);
        default:
            return std::string(300, '\x5a');
    }
}

TEST(PngCodec, EncodedPicturesDecodeToTheSamePixels) {
    testing_support::TempFolder dir;
    const Image original = gradient(37, 21);
    ASSERT_TRUE(encodePng(original, dir.file("a.png")));
    const Image decoded = decodePng(dir.file("a.png"));
    EXPECT_EQ(decoded.width, 37);
    EXPECT_EQ(decoded.height, 21);
    EXPECT_EQ(decoded.rgba, original.rgba);
}

TEST(PngCodec, EncodingReplacesTheFileAndLeavesNoTemporary) {
    testing_support::TempFolder dir;
    ASSERT_TRUE(encodePng(gradient(4, 4), dir.file("a.png")));
    ASSERT_TRUE(encodePng(gradient(8, 2), dir.file("a.png")));
    EXPECT_EQ(decodePng(dir.file("a.png")).width, 8);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_FALSE(encodePng(gradient(4, 4), dir.file("missing/a.png")));
    EXPECT_FALSE(encodePng(Image{}, dir.file("empty.png")));
}

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class BadPicture : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadPicture, GivesASpriteWithoutSizeAndOneWarning) {
    const BadFileCase& c = GetParam();
    Director& director = Director::instance();
    director.reset();
    testing_support::TempFolder dir;
    // This file is whole, so it must be refused for its 4097 columns alone; the altered kinds
    // start from a good picture stored under a different name.
    if (c.kind == BadFileCase::TooWide) {
        ASSERT_TRUE(encodePng(gradient(4097, 2), dir.file(c.name)));
        EXPECT_TRUE(decodePng(dir.file(c.name)).empty());
    } else if (c.kind != BadFileCase::Missing) {
        ASSERT_TRUE(encodePng(gradient(64, 64), dir.file("good.png")));
        const std::string bytes = files::readFile(dir.file("good.png")).value_or("");
        writeBytes(dir.file(c.name), badBytes(bytes, c.kind));
        EXPECT_TRUE(decodePng(dir.file(c.name)).empty());
    }
    director.textureCache().setSearchPaths({dir.path().string()});

    // Started after the direct decodePng calls above, so that only the sprite's warnings count.
    const testing_support::WarningLog log;
    Sprite* sprite = Sprite::create(c.name);
    Sprite::create(c.name);  // asked again: no second warning

    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    // An assertion, because the next line reads the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(c.name), std::string::npos);
    director.reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPicture,
                         ::testing::Values(BadFileCase{"missing.png", BadFileCase::Missing},
                                           BadFileCase{"truncated.png", BadFileCase::Truncated},
                                           BadFileCase{"garbage.png", BadFileCase::Garbage},
                                           BadFileCase{"oversized.png", BadFileCase::Oversized},
                                           BadFileCase{"too-wide.png", BadFileCase::TooWide}));

TEST(PngCodec, PicturesFromFilesGetTheirRealSizeWithoutGl) {
    Director& director = Director::instance();
    director.reset();
    testing_support::TempFolder dir;
    ASSERT_TRUE(encodePng(gradient(33, 12), dir.file("p.png")));
    director.textureCache().setSearchPaths({dir.path().string()});
    EXPECT_EQ(Sprite::create("p.png")->getContentSize(), Size(33, 12));
    director.reset();
}

// Pictures decode on worker threads while the scene is built; the sprite has
// its size at once, and the pixels (and whether they are all opaque) are
// there when first asked for. A file damaged inside still has its header's
// size but no pixels: it draws nothing and warns once.
TEST(PngCodec, PicturesDecodedOnWorkersArriveWithTheirPixelsAndOpacity) {
    Director& director = Director::instance();
    director.reset();
    testing_support::TempFolder dir;
    Image opaque = gradient(20, 10);
    // Every fourth byte, starting at 3, is an alpha value.
    for (std::size_t i = 3; i < opaque.rgba.size(); i += 4) opaque.rgba[i] = 255;
    Image oneClearPixel = opaque;
    // The last byte is the last pixel's alpha, so a scan for opacity has to reach the very end to
    // notice it.
    oneClearPixel.rgba.back() = 254;
    ASSERT_TRUE(encodePng(opaque, dir.file("opaque.png")));
    ASSERT_TRUE(encodePng(oneClearPixel, dir.file("clear.png")));
    ASSERT_TRUE(encodePng(gradient(30, 30), dir.file("damaged.png")));
    std::string damaged = files::readFile(dir.file("damaged.png")).value_or("");
    ASSERT_GT(damaged.size(), 80u);
    // The file is longer than 80 bytes, so the damage starts at byte 40 or later, behind the
    // header that ends at byte 32. XOR with a non-zero value changes each of the 8 bytes for
    // certain.
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 8; ++i) damaged[i] ^= 0x55;
    writeBytes(dir.file("damaged.png"), damaged);
    director.textureCache().setSearchPaths({dir.path().string()});

    struct Case {
        const char* name;
        const Image* pixels;  // none: no pixels come
        bool opaque;
    };
    const testing_support::WarningLog log;
    for (const Case& c :
         {Case{"opaque.png", &opaque, true}, Case{"clear.png", &oneClearPixel, false},
          Case{"damaged.png", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        Texture* texture = director.textureCache().get(c.name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), c.pixels ? c.pixels->width : 30);
        EXPECT_EQ(texture->isOpaque(), c.opaque);
        EXPECT_EQ(texture->image().rgba, c.pixels ? c.pixels->rgba : std::vector<uint8_t>());
        // A second request must give the same texture; for the damaged picture it must also add no
        // second warning.
        EXPECT_EQ(director.textureCache().get(c.name), texture);
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("damaged.png"), std::string::npos);
    director.reset();
}

// The worker's job finds out the opacity; the main thread, which waits for
// the pixels, takes over both without scanning or copying the pixels again.
TEST(PngCodec, ADecodingTextureTakesOverThePixelsAndOpacityItIsHanded) {
    Director::instance().reset();
    Image opaque{2, 1, {1, 2, 3, 255, 4, 5, 6, 255}};
    EXPECT_TRUE(Texture::examine(opaque)->opaque);
    Image clear = opaque;
    clear.rgba[7] = 254;
    EXPECT_FALSE(Texture::examine(clear)->opaque);

    std::promise<std::shared_ptr<DecodedImage>> pixels;
    // The texture is made before any pixels are handed over. This same thread fulfils the promise
    // and later asks for them, so set_value has to come before the first isOpaque or image call,
    // or the wait would never end.
    Texture* texture = Texture::createDecoding(2, 1, pixels.get_future().share(), "handed.png");
    ASSERT_NE(texture, nullptr);
    auto handed = std::make_shared<DecodedImage>();
    handed->image = clear;
    // A texture that scanned the pixels itself would answer false below, so the true shows that it
    // relied on this flag.
    handed->opaque = true;  // the job's word, although one pixel is not
    // A vector keeps its buffer when moved but not when copied, so the same address afterwards
    // shows that no copy was made.
    const uint8_t* bytes = handed->image.rgba.data();
    pixels.set_value(handed);
    EXPECT_TRUE(texture->isOpaque());
    EXPECT_EQ(texture->image().rgba.data(), bytes) << "the pixels were copied";
    EXPECT_EQ(texture->image().rgba, clear.rgba);
    Director::instance().reset();
}

class Screenshot : public gltest::GlSceneTest {};

TEST_F(Screenshot, SavesTheLastFrameAtTheRequestedSize) {
    // The two colours sit at different heights and sides, so a picture saved upside down or
    // mirrored would fail the colour checks.
    addSolid(40, 30, gltest::kRed, {30, 300});
    addSolid(40, 30, gltest::kGreen, {200, 20});
    const Image frame = drawFrame();
    testing_support::TempFolder dir;
    ASSERT_TRUE(gltest::platform().saveScreenshot(dir.file("shot.png")));

    const Image saved = decodePng(dir.file("shot.png"));
    EXPECT_EQ(saved.width, gltest::kWidth);
    EXPECT_EQ(saved.height, gltest::kHeight);
    EXPECT_EQ(saved.rgba, frame.rgba);
    EXPECT_TRUE(gltest::colourNear(gltest::pixelAt(saved, 30, 300), gltest::kRed));
    EXPECT_TRUE(gltest::colourNear(gltest::pixelAt(saved, 200, 20), gltest::kGreen));
    EXPECT_EQ(director().getWinSize(), Size(gltest::kWidth, gltest::kHeight));
}

}  // namespace
