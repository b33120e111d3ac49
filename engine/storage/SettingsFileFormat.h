#pragma once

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

// Nothing when the text is not a complete, intact settings file.
std::optional<Values> decode(std::string_view text);

}  // namespace eng::settings_file
