// libFuzzer entry for the fast PNG reading: whatever it reads, libpng must
// read to the same pixels; it may refuse anything (libpng then decides).
// Chunk checksums are put right first, or nearly every mutation would end
// at the first checksum.
#include <png.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/PngReader.h"

namespace {

uint32_t bigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void fixChecksums(std::vector<uint8_t>& file) {
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = bigEndian(&file[at]);
        if (length > file.size() - at - 12) return;
        const uint32_t crc = static_cast<uint32_t>(crc32(0L, &file[at + 4], length + 4));
        for (int i = 0; i < 4; ++i)
            file[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
    std::vector<uint8_t> fixed(bytes, bytes + size);
    fixChecksums(fixed);
    const uint8_t* data = fixed.data();
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const std::optional<eng::Image> fast = eng::png::decodeSimple(file, 1024);
    if (!fast) return 0;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) std::abort();
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) std::abort();
    if (static_cast<int>(png.width) != fast->width ||
        static_cast<int>(png.height) != fast->height || pixels != fast->rgba)
        std::abort();
    return 0;
}
