#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// Builds PNG files byte by byte, so a test can give every row the filter it
// wants, split the data into several chunks, add any chunk or break one.
// Only the layout is written here; libpng is the judge of what it decodes to.
namespace testing_support::png_bytes {

inline void appendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

inline void appendChunk(std::string& out, const std::string& type, const std::string& data) {
    appendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string typed = type + data;
    out += typed;
    appendBigEndian(out,
                    static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(typed.data()),
                                                static_cast<uInt>(typed.size()))));
}

inline std::string header(uint32_t width, uint32_t height, int depth, int colourType,
                          int interlace = 0) {
    std::string data;
    appendBigEndian(data, width);
    appendBigEndian(data, height);
    data += static_cast<char>(depth);
    data += static_cast<char>(colourType);
    data += std::string(2, '\0');  // deflate, adaptive filtering
    data += static_cast<char>(interlace);
    return data;
}

inline uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// One row filtered with PNG filter `type` (0 to 4) against the row above.
inline std::string filterRow(int type, const std::vector<uint8_t>& row,
                             const std::vector<uint8_t>& above, std::size_t pixelBytes) {
    std::string out(1, static_cast<char>(type));
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int a = i >= pixelBytes ? row[i - pixelBytes] : 0;
        const int b = above[i];
        const int c = i >= pixelBytes ? above[i - pixelBytes] : 0;
        const int predicted = type == 1   ? a
                              : type == 2 ? b
                              : type == 3 ? (a + b) / 2
                              : type == 4 ? paeth(a, b, c)
                                          : 0;
        out += static_cast<char>(static_cast<uint8_t>(row[i] - predicted));
    }
    return out;
}

inline std::string compressed(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 8;
    int colourType = 6;
    int interlace = 0;
    // Plain rows, top first, `rowBytes` each.
    std::vector<std::vector<uint8_t>> rows;
    // Filter type per row, cycling; 0 to 4, or anything else to write a bad one.
    std::vector<int> filters{0};
    // Chunks written between the header and the data, type then content.
    std::vector<std::pair<std::string, std::string>> extraChunks;
    // The zlib stream is split into chunks of this many bytes (0: one chunk).
    std::size_t dataChunkBytes = 0;
};

inline std::string encode(const Picture& picture) {
    std::string raw;
    const std::size_t channels = picture.colourType == 6   ? 4
                                 : picture.colourType == 2 ? 3
                                 : picture.colourType == 4 ? 2
                                                           : 1;
    const std::size_t pixelBytes = std::max<std::size_t>(1, channels * picture.depth / 8);
    std::vector<uint8_t> above(picture.rows.empty() ? 0 : picture.rows[0].size(), 0);
    for (std::size_t r = 0; r < picture.rows.size(); ++r) {
        const int filter = picture.filters[r % picture.filters.size()];
        std::string row =
            filterRow(filter >= 0 && filter <= 4 ? filter : 0, picture.rows[r], above, pixelBytes);
        row[0] = static_cast<char>(filter);
        raw += row;
        above = picture.rows[r];
    }
    std::string file("\x89PNG\r\n\x1a\n", 8);
    appendChunk(file, "IHDR",
                header(picture.width, picture.height, picture.depth, picture.colourType,
                       picture.interlace));
    for (const auto& [type, data] : picture.extraChunks) appendChunk(file, type, data);
    const std::string stream = compressed(raw);
    const std::size_t step = picture.dataChunkBytes ? picture.dataChunkBytes : stream.size();
    for (std::size_t at = 0; at < stream.size(); at += step)
        appendChunk(file, "IDAT", stream.substr(at, step));
    appendChunk(file, "IEND", "");
    return file;
}

}  // namespace testing_support::png_bytes
