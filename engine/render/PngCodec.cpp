#include "engine/render/PngCodec.h"

#include <png.h>

#include <cstring>
#include <fstream>

#include "engine/base/Files.h"

namespace eng {
namespace {

// Larger than any texture a GL ES device takes; a header claiming more is
// corrupt or hostile and must not make us allocate gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

}  // namespace

// libpng's simplified API catches its own errors (its longjmp never crosses
// our frames), so every failure just comes back as a zero result.
Image decodePng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return {};
    if (png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        return {};
    }
    png.format = PNG_FORMAT_RGBA;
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

namespace {

// A PNG ends with an empty IEND chunk; a file cut short does not.
bool endsComplete(const std::string& path) {
    static constexpr unsigned char kEnd[12] = {0,   0,   0,    0,    'I',  'E',
                                               'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    std::ifstream in(path, std::ios::binary);
    char tail[12] = {};
    if (!in.seekg(-12, std::ios::end) || !in.read(tail, sizeof tail)) return false;
    return std::memcmp(tail, kEnd, sizeof kEnd) == 0;
}

}  // namespace

std::optional<std::pair<int, int>> pngSize(const std::string& path) {
    if (!endsComplete(path)) return std::nullopt;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    const png_uint_32 width = png.width, height = png.height;
    png_image_free(&png);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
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
