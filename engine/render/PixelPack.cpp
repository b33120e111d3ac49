#include "engine/render/PixelPack.h"

#include <libdeflate.h>

#include <memory>

namespace eng {
namespace {

// The fastest level: packing happens while a scene switch waits for it.
constexpr int kPackLevel = 1;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

std::vector<uint8_t> packPixels(const std::vector<uint8_t>& pixels) {
    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kPackLevel));
    if (!compressor) return {};
    std::vector<uint8_t> packed(libdeflate_deflate_compress_bound(compressor.get(), pixels.size()));
    const std::size_t size = libdeflate_deflate_compress(
        compressor.get(), pixels.data(), pixels.size(), packed.data(), packed.size());
    packed.resize(size);
    packed.shrink_to_fit();
    return packed;
}

bool unpackPixels(const std::vector<uint8_t>& packed, std::size_t size,
                  std::vector<uint8_t>& pixels) {
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor || packed.empty()) return false;
    std::vector<uint8_t> unpacked(size);
    std::size_t actual = 0;
    const libdeflate_result result = libdeflate_deflate_decompress(
        decompressor.get(), packed.data(), packed.size(), unpacked.data(), size, &actual);
    if (result != LIBDEFLATE_SUCCESS || actual != size) return false;
    pixels = std::move(unpacked);
    return true;
}

}  // namespace eng
