/*
 * Turns a map of settings into checked text and back. encode() writes the header, an escaped line
 * per key and an end line; decode() checks that frame and the checksum before it parses a single
 * entry. One bad part rejects the whole text, so the caller gets a complete map or nothing. The
 * escapes and the end line are spelled out separately for writing and reading, and must change
 * together.
 */
#include "engine/storage/SettingsFileFormat.h"

#include <zlib.h>

#include <charconv>
#include <cstdio>

namespace eng::settings_file {
namespace {

constexpr std::string_view kHeader = "kitchen-settings 1\n";
constexpr std::string_view kEndMarker = "end ";

std::uint32_t checksum(std::string_view text) {
    return static_cast<std::uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

std::string endLine(std::size_t count, std::uint32_t crc) {
    // Room to spare: the marker (4), a 64-bit count (up to 20 digits), a space, 8 hex digits, the
    // line break and the closing zero make 35.
    char line[48];
    std::snprintf(line, sizeof line, "end %zu %08x\n", count, static_cast<unsigned>(crc));
    return line;
}

// A bare '=' would end the key early and a bare line break would split the entry. The key a=b with
// value 3 becomes a\=b=3.
void appendEscaped(std::string& out, std::string_view key) {
    for (const char c : key) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '=':
                out += "\\=";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

// Reads an escaped key up to its unescaped '='; returns where the value starts.
std::optional<std::size_t> readKey(std::string_view line, std::string& key) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Escaped characters are consumed below, so this '=' is the separator. For a\=b=3 the key
        // is a=b and the value starts at 5.
        if (c == '=') return i + 1;
        if (c != '\\') {
            key += c;
            continue;
        }
        // A backslash that ends the line has nothing to escape.
        if (++i == line.size()) return std::nullopt;
        switch (line[i]) {
            case '\\':
                key += '\\';
                break;
            case '=':
                key += '=';
                break;
            case 'n':
                key += '\n';
                break;
            case 'r':
                key += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

template <typename Number>
std::optional<Number> readNumber(std::string_view text, int base = 10) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    // Parsing stops at the first character that does not fit, so the end must be reached: 12x is
    // refused, and so is a number out of range.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

bool readEntry(std::string_view line, Values& values) {
    std::string key;
    const auto valueStart = readKey(line, key);
    if (!valueStart) return false;
    const auto value = readNumber<std::int32_t>(line.substr(*valueStart));
    // emplace() refuses a key already present, so a repeated key rejects the file.
    return value && values.emplace(std::move(key), *value).second;
}

}  // namespace

std::string encode(const Values& values) {
    std::string text(kHeader);
    for (const auto& [key, value] : values) {
        appendEscaped(text, key);
        text += '=';
        text += std::to_string(value);
        text += '\n';
    }
    // The checksum covers the header and the entries but not the end line, the same stretch that
    // decode() calls body.
    return text + endLine(values.size(), checksum(text));
}

std::optional<Values> decode(std::string_view text) {
    if (text.size() > kMaxFileBytes || !text.starts_with(kHeader) || !text.ends_with('\n'))
        return std::nullopt;
    // The search starts before the final line break, to find the one that precedes the end line.
    // In a text of the header alone there is none: npos + 1 wraps to 0, which the length test
    // below refuses.
    const std::size_t endStart = text.rfind('\n', text.size() - 2) + 1;
    const std::string_view body = text.substr(0, endStart);
    const std::string_view end = text.substr(endStart);
    if (endStart < kHeader.size() || !end.starts_with(kEndMarker)) return std::nullopt;

    // "end <count> <crc>\n"
    const std::string_view counts =
        end.substr(kEndMarker.size(), end.size() - kEndMarker.size() - 1);
    const std::size_t space = counts.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto count = readNumber<std::size_t>(counts.substr(0, space));
    const auto crc = readNumber<std::uint32_t>(counts.substr(space + 1), 16);
    if (!count || !crc || *crc != checksum(body)) return std::nullopt;

    Values values;
    std::string_view lines = body.substr(kHeader.size());
    while (!lines.empty()) {
        const std::size_t lineEnd = lines.find('\n');
        // The body ends in a line break, so one is always found here. The limit applies to the
        // line as written, escapes included.
        if (lineEnd > kMaxLineBytes || !readEntry(lines.substr(0, lineEnd), values))
            return std::nullopt;
        lines.remove_prefix(lineEnd + 1);
    }
    if (values.size() != *count) return std::nullopt;
    return values;
}

}  // namespace eng::settings_file
