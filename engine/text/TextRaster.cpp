/*
 * Turns UTF-8 text into one RGBA image by means of FreeType. The text is decoded and split at
 * newlines, and each line is laid out into glyph bitmaps with pixel positions. Only when the
 * widest line is known is the image sized, and the lines are then aligned and blended into its
 * alpha channel. The face's single glyph slot is overwritten by each load, so the bitmaps are
 * copied out during layout.
 */
#include "engine/text/TextRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/text/Utf8.h"

namespace eng {
namespace {

// FreeType metrics here count 64ths of a pixel. The shift rounds down for negative values too: -1
// gives -1, not 0.
int floorPixels(FT_Pos v) {
    return static_cast<int>(v >> 6);
}
// Rounds up: 64 gives 1 pixel, 65 gives (65 + 63) >> 6 = 2.
int ceilPixels(FT_Pos v) {
    return static_cast<int>((v + 63) >> 6);
}

struct PlacedGlyph {
    int left = 0;  // from the pen start of the line
    int top = 0;   // from the top of the line
    int width = 0;
    int rows = 0;
    // One byte per pixel, top row first, without row padding; empty when there is nothing to draw.
    std::vector<uint8_t> coverage;
};

struct LineLayout {
    std::vector<PlacedGlyph> glyphs;
    int inkLeft = 0;  // can be negative when a glyph reaches left of the pen start
    int width = 0;
};

PlacedGlyph placeGlyph(const FT_GlyphSlotRec& slot, int penX, int ascender) {
    const FT_Bitmap& bitmap = slot.bitmap;
    PlacedGlyph glyph;
    glyph.left = penX + slot.bitmap_left;
    glyph.top = ascender - slot.bitmap_top;
    // Only 8-bit grey bitmaps are copied. Other glyphs come back with empty coverage, which
    // layoutLine takes as "advance only".
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer) return glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.rows);
    // Rows in the source can be padded, so the step between them is the pitch and not the width.
    const int stride = std::abs(bitmap.pitch);
    for (int row = 0; row < glyph.rows; ++row) {
        // A negative pitch stores the bottom row first.
        const int source = bitmap.pitch >= 0 ? row : glyph.rows - 1 - row;
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(source) * stride, glyph.width,
                    glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    return glyph;
}

// Walks the line with a pen in 64ths of a pixel and rounds only when a glyph is placed, so
// rounding errors don't add up along the line.
LineLayout layoutLine(FT_Face face, std::u32string_view text, int ascender) {
    LineLayout line;
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    int inkRight = 0;
    for (const char32_t code : text) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        FT_Vector kerning{};
        // Kerning needs two real glyphs; index 0 stands for a character the font lacks.
        if (FT_HAS_KERNING(face) && previous && index &&
            FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning) == 0)
            pen += kerning.x;
        previous = index;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
        PlacedGlyph glyph = placeGlyph(*face->glyph, floorPixels(pen), ascender);
        pen += face->glyph->advance.x;
        // A space has no coverage but has already moved the pen.
        if (glyph.coverage.empty()) continue;
        line.inkLeft = std::min(line.inkLeft, glyph.left);
        inkRight = std::max(inkRight, glyph.left + glyph.width);
        line.glyphs.push_back(std::move(glyph));
    }
    // The width covers both the ink and the pen's advance, so trailing spaces count. With inkLeft
    // -2 and a pen at 10 pixels it is 10 + 2 = 12.
    line.width = std::max(inkRight, ceilPixels(pen)) - line.inkLeft;
    return line;
}

void blit(Image& image, const PlacedGlyph& glyph, int x0, int y0) {
    for (int row = 0; row < glyph.rows; ++row) {
        const int y = y0 + glyph.top + row;
        if (y < 0 || y >= image.height) continue;
        for (int col = 0; col < glyph.width; ++col) {
            const int x = x0 + glyph.left + col;
            if (x < 0 || x >= image.width) continue;
            uint8_t& alpha = image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
            // Taking the larger value keeps overlapping glyphs from erasing each other with their
            // empty pixels.
            alpha =
                std::max(alpha, glyph.coverage[static_cast<std::size_t>(row) * glyph.width + col]);
        }
    }
}

}  // namespace

Image rasterizeText(FT_FaceRec_* face, const std::string& utf8, TextAlignment alignment,
                    int maxSide) {
    const FT_Size_Metrics& metrics = face->size->metrics;
    const int ascender = ceilPixels(metrics.ascender);
    const int lineHeight =
        std::max(ceilPixels(metrics.height), ascender - floorPixels(metrics.descender));
    std::vector<LineLayout> lines;
    const std::u32string text = decodeUtf8(utf8);
    // Runs at least once, so empty text still makes one line, and a trailing newline adds an empty
    // last line.
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        lines.push_back(
            layoutLine(face, std::u32string_view(text).substr(start, end - start), ascender));
        if (end == text.size()) break;
        start = end + 1;
    }
    int widest = 0;
    for (const LineLayout& line : lines) widest = std::max(widest, line.width);
    Image image;
    image.width = std::min(widest, maxSide);
    // The line count is capped before the multiplication, which keeps the product small for very
    // long texts.
    image.height = std::min(
        lineHeight * static_cast<int>(std::min<std::size_t>(lines.size(), maxSide)), maxSide);
    if (image.empty()) return {};
    // White everywhere, so filtering at glyph edges never blends towards black.
    image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineLayout& line = lines[i];
        // Measured against the unclipped width, so slack is never negative. When the image is
        // clipped, centred and right-aligned lines lose their right part.
        const int slack = widest - line.width;
        const int offset = alignment == TextAlignment::Left     ? 0
                           : alignment == TextAlignment::Center ? slack / 2
                                                                : slack;
        const int y0 = static_cast<int>(i) * lineHeight;
        if (y0 >= image.height) break;
        // Subtracting inkLeft moves a glyph that starts left of the pen into the image: with
        // inkLeft -2 the line shifts right by 2.
        for (const PlacedGlyph& glyph : line.glyphs) blit(image, glyph, offset - line.inkLeft, y0);
    }
    return image;
}

}  // namespace eng
