#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng::settings_file {

using Values = std::map<std::string, std::int32_t>;

// The settings file is plain text, one `key=value` line per key between a
// version line and an end line that holds the key count and a CRC-32 of
// everything before it, so a cut-off or damaged file is recognised:
//
//     kitchen-settings 1
//     All_Sound=1
//     end 1 58bcabde
//
// In keys, '\' '=' and line breaks are written as \\ \= \n \r.
std::string encode(const Values& values);

// The game keeps a handful of short keys: a bigger file, or a longer line,
// is not one of its settings files.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;
inline constexpr std::size_t kMaxLineBytes = 4096;

// Nothing when the text is not a complete, intact settings file (or is
// larger than the limits above).
std::optional<Values> decode(std::string_view text);

}  // namespace eng::settings_file
