#include "engine/render/PngCodec.h"

#include <png.h>

#include <cstring>
#include <fstream>

#include "engine/base/Files.h"
#include "engine/render/PngReader.h"

namespace eng {
namespace {

// No scene shows a picture larger than the largest window (4096 pixels a
// side), so that bounds what a header may claim (64 MB of pixels) before
// anything is allocated; more is corrupt or hostile.
constexpr png_uint_32 kMaxSide = 4096;
constexpr std::size_t kMaxBytes = std::size_t{kMaxSide} * kMaxSide * 4;
// The file is read whole: even stored uncompressed, such pixels fit in this.
constexpr std::size_t kMaxFileBytes = 2 * kMaxBytes;

}  // namespace

// The kind of PNG the asset build writes takes the fast reading; libpng
// reads the rest. Its simplified API catches its own errors (its longjmp
// never crosses our frames), so every failure just comes back as a zero
// result.
Image decodePng(const std::string& path) {
    const std::optional<std::string> file = files::readFile(path, kMaxFileBytes);
    if (!file) return {};
    if (std::optional<Image> simple = png::decodeSimple(*file, static_cast<int>(kMaxSide)))
        return *std::move(simple);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file->data(), file->size())) return {};
    png.format = PNG_FORMAT_RGBA;
    if (png.width > kMaxSide || png.height > kMaxSide || PNG_IMAGE_SIZE(png) > kMaxBytes) {
        png_image_free(&png);
        return {};
    }
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    return image;
}

// Only the header and the last chunk are read: this runs on the main thread
// for every picture a scene asks for, before its pixels are decoded elsewhere.
std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(png::kHeaderBytes, '\0');
    if (!in.read(head.data(), static_cast<std::streamsize>(head.size()))) return std::nullopt;
    // A PNG ends with an empty IEND chunk; a file cut short does not.
    static constexpr char kEnd[12] = {0,   0,   0,      0,      'I',    'E',
                                      'N', 'D', '\xAE', '\x42', '\x60', '\x82'};
    char tail[sizeof kEnd] = {};
    if (!in.seekg(-static_cast<std::streamoff>(sizeof tail), std::ios::end) ||
        !in.read(tail, sizeof tail) || std::memcmp(tail, kEnd, sizeof kEnd) != 0)
        return std::nullopt;
    const std::optional<png::Header> header = png::readHeader(head);
    if (!header || header->width > static_cast<int>(kMaxSide) ||
        header->height > static_cast<int>(kMaxSide))
        return std::nullopt;
    return std::pair{header->width, header->height};
}

bool encodePng(const Image& image, const std::string& path) {
    const std::size_t bytes =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.empty() || image.rgba.size() != bytes) return false;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.rgba.data(), 0, nullptr)) return false;
    std::vector<uint8_t> encoded(size);
    if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, image.rgba.data(), 0, nullptr))
        return false;
    return files::writeFileAtomically(path, encoded.data(), size);
}

}  // namespace eng
