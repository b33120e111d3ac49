#pragma once

#include <string>
#include <string_view>

namespace eng {

// Code points of UTF-8 text; each malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace eng
