/*
 * Turns base64 text into an RGBA image. The text becomes bytes first; bytes that start with the
 * PNG signature go straight to libpng, and other bytes are inflated once before the same PNG
 * decoding. Each step hands its whole result to the next, and an empty optional ends the chain.
 * The inflating and PNG steps write their own error message, while the base64 step has none and
 * leaves it to its caller.
 */
#include "engine/particles/EmbeddedImage.h"

#define ZLIB_CONST
#include <png.h>
#include <zlib.h>

#include <array>
#include <cctype>
#include <cstdint>

namespace eng {
namespace {

// Far above any particle picture; stops a tiny file from inflating without end.
constexpr std::size_t kMaxInflatedBytes = 32u << 20;

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Collects 6 bits per character and emits a byte whenever 8 are pending. For "TWFu", 'T' (19) and
// 'W' (22) make 1238 in 12 bits; 1238 >> 4 is 77, 'M', and 4 bits wait for the next character.
std::optional<std::string> decodeBase64(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int bitCount = 0;
    int padding = 0;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int value = sextet(c);
        // After the first '=' only whitespace or more '=' may follow.
        if (value < 0 || padding > 0) return std::nullopt;
        // At most 6 bits are pending before a character and 12 after it, so the mask drops only
        // bits already written out.
        bits = ((bits << 6) | static_cast<uint32_t>(value)) & 0xFFFFu;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<char>((bits >> bitCount) & 0xFFu));
        }
    }
    // A lone trailing character carries fewer than 8 bits: the text was cut.
    if (padding > 2 || bitCount >= 6) return std::nullopt;
    return bytes;
}

std::optional<std::string> inflateBytes(std::string_view compressed, std::string& error) {
    z_stream stream{};
    // 15 window bits + 32: accept both gzip and zlib headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "cannot start zlib";
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<const Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    std::array<Bytef, 16384> chunk;
    for (;;) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        const int rc = inflate(&stream, Z_NO_FLUSH);
        out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream.avail_out);
        if (rc == Z_STREAM_END) break;
        // Input used up with output room left means zlib is waiting for data that does not exist.
        // If the chunk is full instead, zlib may still hold output, so the loop goes round again.
        const bool stuck = stream.avail_in == 0 && stream.avail_out != 0;
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || stuck || out.size() > kMaxInflatedBytes) {
            error = out.size() > kMaxInflatedBytes ? "compressed picture too large"
                                                   : "broken or truncated compressed picture";
            inflateEnd(&stream);
            return std::nullopt;
        }
    }
    inflateEnd(&stream);
    return out;
}

bool isPng(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    return bytes.substr(0, kSignature.size()) == kSignature;
}

std::optional<Image> decodePng(std::string_view bytes, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        error = std::string("not a PNG picture: ") + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    // Checked before the pixels are allocated, which bounds the buffer at 2048 * 2048 * 4 bytes,
    // or 16 MiB.
    if (png.width == 0 || png.height == 0 || png.width > kMaxEmbeddedSide ||
        png.height > kMaxEmbeddedSide) {
        error = "picture of " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                " pixels is out of range";
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        error = std::string("broken PNG picture: ") + png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

}  // namespace

std::optional<Image> decodeEmbeddedImage(std::string_view base64, std::string& error) {
    const std::optional<std::string> bytes = decodeBase64(base64);
    if (!bytes) {
        error = "bad base64 text";
        return std::nullopt;
    }
    // Without the signature the bytes are taken for compressed data, so random bytes are normally
    // reported as a broken compressed picture, not as a bad PNG.
    if (isPng(*bytes)) return decodePng(*bytes, error);
    const std::optional<std::string> inflated = inflateBytes(*bytes, error);
    if (!inflated) return std::nullopt;
    return decodePng(*inflated, error);
}

}  // namespace eng
