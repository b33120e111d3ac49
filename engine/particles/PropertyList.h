#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// One value of an XML property list: a number (<real>, <integer>), a boolean
// (<true/>, <false/>) or a text (<string>). Other elements (arrays, nested
// dictionaries, data, dates) become std::monostate so that a reader can report
// them as the wrong type instead of silently taking a default.
using PropertyValue = std::variant<std::monostate, double, bool, std::string>;
using PropertyDict = std::map<std::string, PropertyValue, std::less<>>;

// The top-level <dict> of an XML property list. On failure returns nothing and
// says why in `error`: not XML, not a <plist>, no <dict>, a key without a value,
// or a number that does not parse.
std::optional<PropertyDict> parsePropertyDict(std::string_view text, std::string& error);

}  // namespace eng
