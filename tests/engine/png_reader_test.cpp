/*
 * Checks the fast PNG decoder against libpng, both in what it decodes and in what it turns down.
 * Pictures are generated as rows of samples, given filters, chunk sizes and extra chunks, and
 * encoded in memory; the same bytes then go to png::decodeSimple and to libpng. Accepted files
 * must match libpng's RGBA bytes exactly, other valid kinds must yield no value yet still decode
 * through decodePng, and damaged files must fail in both.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/PngCodec.h"
#include "engine/render/PngReader.h"
#include "tests/support/PngBytes.h"
#include "tests/support/TempFolder.h"

using namespace eng;
namespace pb = testing_support::png_bytes;

namespace {

// Far above the longest side used here, 64 pixels, so the size limit decides no result where this
// value is passed.
constexpr int kMaxSide = 4096;

// libpng's reading, the reference every fast read must equal.
Image libpngRead(const std::string& file) {
    // libpng's simplified API needs the struct zeroed and its version set before the first call.
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return {};
    png.format = PNG_FORMAT_RGBA;
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    // PNG_IMAGE_SIZE depends on the format, so RGBA has to be set before this: four bytes a pixel,
    // 364 for a 13 by 7 picture.
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    // Stride 0 means rows packed without gaps, and no background is needed because alpha is kept.
    // A failure returns an empty image, so partly decoded pixels never reach a caller.
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) return {};
    return image;
}

// Noise with flat runs, like drawn art: every filter has something to predict.
pb::Picture picture(uint32_t width, uint32_t height, int colourType, int depth = 8) {
    pb::Picture p;
    p.width = width;
    p.height = height;
    p.colourType = colourType;
    p.depth = depth;
    // Samples per pixel follow the PNG colour type; grey (0) and palette indices (3) both fall
    // through to one.
    const std::size_t channels = colourType == 6   ? 4
                                 : colourType == 2 ? 3
                                 : colourType == 4 ? 2
                                                   : 1;
    // Rounded up to whole bytes: 5 RGBA pixels at 16 bits are 320 bits, so 40 bytes.
    const std::size_t rowBytes = (width * channels * static_cast<std::size_t>(depth) + 7) / 8;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y) {
        std::vector<uint8_t> row(rowBytes);
        for (std::size_t i = 0; i < rowBytes; ++i) {
            seed = seed * 1103515245 + 12345;
            // One run of eight bytes in three is flat, and the pattern shifts by a run per row:
            // row 0 is flat in bytes 0 to 7 and 24 to 31, row 1 in bytes 16 to 23.
            row[i] = (i / 8 + y) % 3 == 0 ? static_cast<uint8_t>(200 + y) : (seed >> 16) & 0xFF;
        }
        p.rows.push_back(row);
    }
    return p;
}

pb::Picture with(pb::Picture p, std::vector<int> filters, std::size_t dataChunkBytes = 0,
                 std::vector<std::pair<std::string, std::string>> chunks = {}) {
    p.filters = std::move(filters);
    p.dataChunkBytes = dataChunkBytes;
    p.extraChunks = std::move(chunks);
    return p;
}

struct PictureCase {
    const char* name;
    pb::Picture picture;
};

// GoogleTest finds this by argument lookup and prints the name instead of dumping the struct's
// bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

// The names become part of the test names, so they must be unique within a suite and hold only
// letters, digits and underscores.
std::string caseName(const testing::TestParamInfo<PictureCase>& param) {
    return param.param.name;
}

}  // namespace

// A fixture of its own, since a TEST_P runs with every case instantiated for its fixture.
class PngReaderReads : public testing::TestWithParam<PictureCase> {};

// Each filter, including its first pixel and first row, RGB and RGBA, data
// split over chunks, and chunks that change no pixel.
TEST_P(PngReaderReads, WhatLibpngReads) {
    const std::string file = pb::encode(GetParam().picture);
    const Image reference = libpngRead(file);
    // Stops here if the generated file itself is invalid, so a bad test picture is not blamed on
    // the fast decoder.
    ASSERT_FALSE(reference.empty());
    const std::optional<Image> fast = png::decodeSimple(file, kMaxSide);
    ASSERT_TRUE(fast.has_value());
    EXPECT_EQ(fast->width, reference.width);
    EXPECT_EQ(fast->height, reference.height);
    EXPECT_EQ(fast->rgba, reference.rgba);
}

// The text chunk's length is passed explicitly because a plain literal would end at its zero byte,
// leaving only "Title".
INSTANTIATE_TEST_SUITE_P(
    PngReader, PngReaderReads,
    testing::Values(PictureCase{"RgbaUnfiltered", with(picture(13, 7, 6), {0})},
                    PictureCase{"RgbaSub", with(picture(13, 7, 6), {1})},
                    PictureCase{"RgbaUp", with(picture(13, 7, 6), {2})},
                    PictureCase{"RgbaAverage", with(picture(13, 7, 6), {3})},
                    PictureCase{"RgbaPaeth", with(picture(64, 32, 6), {4})},
                    PictureCase{"RgbEveryFilterByTurns", with(picture(11, 10, 2), {0, 1, 2, 3, 4})},
                    PictureCase{"RgbPaethAverage", with(picture(11, 10, 2), {4, 3})},
                    PictureCase{"OnePixel", with(picture(1, 1, 6), {4})},
                    PictureCase{"DataInManyChunks", with(picture(40, 30, 6), {4, 1, 2}, 37)},
                    PictureCase{"HarmlessChunks",
                                with(picture(9, 9, 6), {2}, 0,
                                     {{"bKGD", std::string(6, '\0')},
                                      {"tEXt", std::string("Title\0Soup", 10)}})}),
    caseName);

class PngReaderLeaves : public testing::TestWithParam<PictureCase> {};

// Kinds of PNG the asset build does not write go to libpng, which reads them
// as it always did.
TEST_P(PngReaderLeaves, OtherKindsToLibpng) {
    testing_support::TempFolder dir;
    const std::string file = pb::encode(GetParam().picture);
    EXPECT_FALSE(png::decodeSimple(file, kMaxSide).has_value());
    const Image reference = libpngRead(file);
    ASSERT_FALSE(reference.empty());
    { std::ofstream(dir.file("p.png"), std::ios::binary) << file; }
    // The temporary stream was destroyed at the end of its statement, so the file is flushed and
    // closed before it is read.
    const Image decoded = decodePng(dir.file("p.png"));
    EXPECT_EQ(decoded.width, reference.width);
    EXPECT_EQ(decoded.rgba, reference.rgba);
}

INSTANTIATE_TEST_SUITE_P(
    PngReader, PngReaderLeaves,
    testing::Values(
        PictureCase{"Grey", picture(8, 4, 0)}, PictureCase{"GreyWithAlpha", picture(8, 4, 4)},
        PictureCase{"Palette",
                    with(picture(8, 4, 3), {0}, 0, {{"PLTE", std::string(768, '\x40')}})},
        PictureCase{"SixteenBitRgba", picture(5, 4, 6, 16)},
        PictureCase{"RgbWithTransparentColour",
                    with(picture(8, 4, 2), {0}, 0, {{"tRNS", std::string(6, '\0')}})},
        PictureCase{"RgbaWithGamma",
                    with(picture(8, 4, 6), {0}, 0, {{"gAMA", std::string("\0\x01\x86\xA0", 4)}})},
        PictureCase{"Interlaced",
                    [] {
                        pb::Picture p = picture(1, 1, 6);
                        p.interlace = 1;  // one pixel: Adam7's first pass is all of it
                        return p;
                    }()}),
    caseName);

// Damage the fast reading finds, which libpng refuses too: nothing half read.
TEST(PngReader, RefusesDamageAsLibpngDoes) {
    const std::string good = pb::encode(with(picture(12, 6, 6), {4}));
    std::string brokenChecksum = good;
    // The closing IEND chunk takes 12 bytes and the data checksum before it 4, so 20 bytes from
    // the end still hits data and leaves the stored checksum stale.
    brokenChecksum[brokenChecksum.size() - 20] ^= 0x10;  // inside the data chunk
    pb::Picture cut = with(picture(12, 6, 6), {4});
    cut.rows.pop_back();  // the header still says six rows
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"data checksum", brokenChecksum},
        {"unknown filter", pb::encode(with(picture(12, 6, 6), {2, 5}))},
        {"rows missing", pb::encode(cut)},
        {"cut short", good.substr(0, good.size() - 30)},
        {"no PNG", std::string(200, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(png::decodeSimple(c.file, kMaxSide).has_value());
        // Empty covers both ways libpng can refuse: at the header, as for the run of x, or later
        // while reading the pixels.
        EXPECT_TRUE(libpngRead(c.file).empty());
    }
}

// The limit is inclusive and holds for each side: a longest side of 16 passes at 16 and fails at
// 15. Swapping the sides shows that width and height are both checked.
TEST(PngReader, LeavesPicturesLargerThanAllowed) {
    for (const auto& [width, height] : {std::pair{16u, 9u}, std::pair{9u, 16u}}) {
        const std::string file = pb::encode(picture(width, height, 6));
        EXPECT_TRUE(png::decodeSimple(file, 16).has_value());
        EXPECT_FALSE(png::decodeSimple(file, 15).has_value());
    }
}
