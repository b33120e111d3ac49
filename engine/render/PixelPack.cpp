/*
 * Keeps each band of pixels as its own raw DEFLATE stream, numbered in the order added, so one can
 * be unpacked without the others. The unpacked size is not stored: callers must pass `unpack` the
 * size they gave `add`. Compressor and decompressor belong to the thread, not to the object.
 */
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

// Made once per thread, not once per band.
libdeflate_compressor* threadCompressor() {
    // Freed when the thread ends. If allocation fails, the null stays for the rest of the thread,
    // and each `add` on it returns false.
    thread_local const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kPackLevel));
    return compressor.get();
}

libdeflate_decompressor* threadDecompressor() {
    thread_local const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

}  // namespace

bool PackedPixels::add(const uint8_t* pixels, std::size_t size) {
    libdeflate_compressor* compressor = threadCompressor();
    if (!compressor || size == 0) return false;
    std::vector<uint8_t> packed(libdeflate_deflate_compress_bound(compressor, size));
    const std::size_t packedSize =
        libdeflate_deflate_compress(compressor, pixels, size, packed.data(), packed.size());
    if (packedSize == 0) return false;
    packed.resize(packedSize);
    // `resize` alone keeps the capacity, which was sized for the worst case.
    packed.shrink_to_fit();
    // Reached only on success, so a failed `add` leaves the band numbers as they were.
    bands_.push_back(std::move(packed));
    return true;
}

bool PackedPixels::unpack(std::size_t index, uint8_t* pixels, std::size_t size) const {
    if (index >= bands_.size()) return false;
    libdeflate_decompressor* decompressor = threadDecompressor();
    if (!decompressor) return false;
    std::size_t actual = 0;
    const std::vector<uint8_t>& band = bands_[index];
    // Given `actual`, libdeflate reports success even for output shorter than `size`: a band of
    // 4096 bytes asked for as 8192 is caught only by the comparison below. After a failure
    // `pixels` may be partly overwritten.
    const libdeflate_result result = libdeflate_deflate_decompress(
        decompressor, band.data(), band.size(), pixels, size, &actual);
    return result == LIBDEFLATE_SUCCESS && actual == size;
}

std::size_t PackedPixels::bytes() const {
    std::size_t total = 0;
    for (const std::vector<uint8_t>& band : bands_) total += band.size();
    return total;
}

}  // namespace eng
