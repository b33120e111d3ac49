#include "engine/render/PngReader.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::png {
namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr int kRgb = 2;
constexpr int kRgba = 6;

uint32_t bigEndian(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (uint32_t{u[0]} << 24) | (uint32_t{u[1]} << 16) | (uint32_t{u[2]} << 8) | u[3];
}

// Chunk layout: length, type, data, checksum of type and data.
struct Chunk {
    std::string_view type;
    std::string_view data;
};

class ChunkReader {
public:
    explicit ChunkReader(std::string_view file) : rest_(file.substr(kSignature.size())) {}

    // False at the end of the file or at a chunk that is cut short or damaged.
    bool next(Chunk& chunk) {
        if (rest_.size() < 12) return false;
        const uint32_t length = bigEndian(rest_.data());
        if (length > rest_.size() - 12) return false;
        const std::string_view typed = rest_.substr(4, 4 + length);
        if (bigEndian(rest_.data() + 8 + length) != libdeflate_crc32(0, typed.data(), typed.size()))
            return false;
        chunk = {typed.substr(0, 4), typed.substr(4)};
        rest_.remove_prefix(12 + length);
        return true;
    }

private:
    std::string_view rest_;
};

bool validDepth(int colourType, int depth) {
    switch (colourType) {
        case 0:  // grey
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:  // palette
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case kRgb:
        case 4:  // grey with alpha
        case kRgba:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// Chunks that change no pixel of an RGB or RGBA picture read as it stands.
bool changesNoPixel(std::string_view type) {
    for (std::string_view harmless : {"bKGD", "pHYs", "tEXt", "zTXt", "iTXt", "tIME"})
        if (type == harmless) return true;
    return false;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_decompressor* threadDecompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor{
        libdeflate_alloc_decompressor()};
    return decompressor.get();
}

// Adds the bytes of `up` to those of `in`, a block at a time, which the
// compiler turns into vector adds. In place (`out` before `in` in the same
// buffer) this holds because a block is read whole before it is written.
void addRowAbove(uint8_t* out, const uint8_t* in, const uint8_t* up, std::size_t bytes) {
    constexpr std::size_t kBlock = 16;
    std::size_t i = 0;
    for (; i + kBlock <= bytes; i += kBlock) {
        uint8_t sum[kBlock];
        uint8_t above[kBlock];
        std::memcpy(sum, in + i, kBlock);
        std::memcpy(above, up + i, kBlock);
        for (std::size_t k = 0; k < kBlock; ++k) sum[k] = static_cast<uint8_t>(sum[k] + above[k]);
        std::memcpy(out + i, sum, kBlock);
    }
    for (; i < bytes; ++i) out[i] = static_cast<uint8_t>(in[i] + up[i]);
}

// Four byte-wise sums at once, no carry between the bytes.
uint32_t addBytes(uint32_t a, uint32_t b) {
    constexpr uint32_t kHighBits = 0x80808080u;
    return ((a & ~kHighBits) + (b & ~kHighBits)) ^ ((a ^ b) & kHighBits);
}

// Adds each pixel to the one on its left, a four-byte pixel at a time.
void addPixelOnLeft(uint8_t* out, const uint8_t* in, std::size_t bytes) {
    uint32_t left = 0;
    for (std::size_t i = 0; i < bytes; i += 4) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, in + i, 4);
        left = addBytes(pixel, left);
        std::memcpy(out + i, &left, 4);
    }
}

uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int pa = std::abs(int{b} - c);
    const int pb = std::abs(int{a} - c);
    const int pc = std::abs(int{a} + b - 2 * c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the row filters in place: row r's filtered bytes start one filter
// byte past where its plain bytes go, and every write lands on bytes
// already read, so the rows close up as they are reconstructed.
template <std::size_t kPixelBytes>
bool unfilter(uint8_t* bytes, std::size_t rowBytes, std::size_t rows) {
    const std::vector<uint8_t> zeros(rowBytes, 0);
    for (std::size_t r = 0; r < rows; ++r) {
        const uint8_t* in = bytes + r * (rowBytes + 1);
        const uint8_t filter = *in++;
        uint8_t* out = bytes + r * rowBytes;
        const uint8_t* up = r == 0 ? zeros.data() : out - rowBytes;
        std::size_t i = 0;
        switch (filter) {
            case 0:
                std::memmove(out, in, rowBytes);
                break;
            case 1:
                if constexpr (kPixelBytes == 4) {
                    addPixelOnLeft(out, in, rowBytes);
                    break;
                }
                for (; i < kPixelBytes; ++i) out[i] = in[i];
                for (; i < rowBytes; ++i)
                    out[i] = static_cast<uint8_t>(in[i] + out[i - kPixelBytes]);
                break;
            case 2:
                addRowAbove(out, in, up, rowBytes);
                break;
            case 3:
                for (; i < kPixelBytes; ++i) out[i] = static_cast<uint8_t>(in[i] + up[i] / 2);
                for (; i < rowBytes; ++i)
                    out[i] = static_cast<uint8_t>(in[i] + (out[i - kPixelBytes] + up[i]) / 2);
                break;
            case 4:
                for (; i < kPixelBytes; ++i) out[i] = static_cast<uint8_t>(in[i] + up[i]);
                for (; i < rowBytes; ++i)
                    out[i] = static_cast<uint8_t>(
                        in[i] + paeth(out[i - kPixelBytes], up[i], up[i - kPixelBytes]));
                break;
            default:
                return false;
        }
    }
    return true;
}

// The zlib stream of all data chunks, checked to the last checksum, with
// nothing on either side that libpng would read differently.
std::optional<std::string_view> imageData(std::string_view file, std::string& joined) {
    ChunkReader chunks(file);
    Chunk chunk;
    if (!chunks.next(chunk) || chunk.type != "IHDR") return std::nullopt;
    std::string_view data;
    int dataChunks = 0;
    bool dataEnded = false;
    while (chunks.next(chunk)) {
        if (chunk.type == "IEND") {
            if (dataChunks == 0) return std::nullopt;
            return dataChunks == 1 ? data : std::string_view(joined);
        }
        if (chunk.type == "IDAT") {
            if (dataEnded) return std::nullopt;
            if (++dataChunks == 1) {
                data = chunk.data;
            } else {
                if (dataChunks == 2) joined.assign(data);
                joined.append(chunk.data);
            }
        } else if (!changesNoPixel(chunk.type)) {
            return std::nullopt;
        } else {
            dataEnded = dataChunks > 0;
        }
    }
    return std::nullopt;  // no end chunk: cut short or damaged
}

}  // namespace

std::optional<Header> readHeader(std::string_view file) {
    if (file.size() < kHeaderBytes || file.substr(0, kSignature.size()) != kSignature)
        return std::nullopt;
    Chunk chunk;
    if (!ChunkReader(file.substr(0, kHeaderBytes)).next(chunk) || chunk.type != "IHDR" ||
        chunk.data.size() != 13)
        return std::nullopt;
    const char* d = chunk.data.data();
    const uint32_t width = bigEndian(d), height = bigEndian(d + 4);
    Header header;
    header.bitDepth = static_cast<unsigned char>(d[8]);
    header.colourType = static_cast<unsigned char>(d[9]);
    const int compression = d[10], filtering = d[11], interlace = d[12];
    // PNG sizes go up to 2^31 - 1.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
        !validDepth(header.colourType, header.bitDepth) || compression != 0 || filtering != 0 ||
        (interlace != 0 && interlace != 1))
        return std::nullopt;
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    header.interlaced = interlace == 1;
    return header;
}

std::optional<Image> decodeSimple(std::string_view file, int maxSide) {
    const std::optional<Header> header = readHeader(file);
    if (!header || header->bitDepth != 8 || header->interlaced ||
        (header->colourType != kRgb && header->colourType != kRgba) || header->width > maxSide ||
        header->height > maxSide)
        return std::nullopt;
    const auto width = static_cast<std::size_t>(header->width);
    const auto height = static_cast<std::size_t>(header->height);
    std::string joined;
    const std::optional<std::string_view> stream = imageData(file, joined);
    if (!stream) return std::nullopt;

    const std::size_t pixelBytes = header->colourType == kRgba ? 4 : 3;
    const std::size_t rowBytes = width * pixelBytes;
    Image image;
    image.width = header->width;
    image.height = header->height;
    // RGBA is reconstructed where it ends up; RGB next to it, then spread out.
    std::vector<uint8_t> rgb;
    std::vector<uint8_t>& filtered = pixelBytes == 4 ? image.rgba : rgb;
    filtered.resize(height * (rowBytes + 1));
    if (libdeflate_zlib_decompress(threadDecompressor(), stream->data(), stream->size(),
                                   filtered.data(), filtered.size(), nullptr) != LIBDEFLATE_SUCCESS)
        return std::nullopt;
    const bool plain = pixelBytes == 4 ? unfilter<4>(filtered.data(), rowBytes, height)
                                       : unfilter<3>(filtered.data(), rowBytes, height);
    if (!plain) return std::nullopt;
    filtered.resize(height * rowBytes);
    if (pixelBytes == 3) {
        image.rgba.resize(width * height * 4);
        for (std::size_t i = 0, j = 0; i < rgb.size(); i += 3, j += 4) {
            std::memcpy(&image.rgba[j], &rgb[i], 3);
            image.rgba[j + 3] = 255;
        }
    }
    return image;
}

}  // namespace eng::png
