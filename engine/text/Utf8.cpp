/*
 * Decodes UTF-8 strictly, one sequence at a time, and resumes one byte further on after an error.
 */
#include "engine/text/Utf8.h"

#include <cstdint>

namespace eng {

std::u32string decodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below stays in
        // bounds.
        if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the lead's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F: 0x2, then
        // 0x82, then 0x20AC.
        char32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<std::size_t>(k)]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kSmallest[extra] && code <= 0x10FFFF &&
                (code < 0xD800 || code > 0xDFFF);
        out.push_back(valid ? code : kReplacement);
        // Skipping just one byte after an error lets a good character right behind it still be
        // decoded.
        i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace eng
