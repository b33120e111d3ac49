/*
 * Reads an XML property list into a flat dictionary of typed values. The root must be a <plist>
 * whose first child element is a <dict>, and the children of that are taken in pairs, a <key> and
 * then its value. The value's tag name decides the stored type, and numbers pass a strict parser.
 * The first malformed pair ends the reading with an error, so no partial dictionary is returned.
 */
#include "engine/particles/PropertyList.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace eng {
namespace {

using tinyxml2::XMLElement;

// Accepts null, so a missing root or child can be passed in directly.
bool isNamed(const XMLElement* element, std::string_view name) {
    return element && name == element->Name();
}

// The result points into `text` and must not outlive it. Null or blank text gives an empty view.
std::string_view trimmed(const char* text) {
    std::string_view s = text ? text : "";
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A decimal number and nothing else. strtod, since not every standard
// library we build with has floating-point from_chars; what it accepts beyond
// plain decimals (a sign "+", hexadecimal) is refused first. The game never
// changes the C locale, so the decimal point is always '.'.
std::optional<double> parseNumber(const char* text) {
    const std::string s(trimmed(text));
    if (s.empty() || s.front() == '+' || s.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // be mistaken for one.
    errno = 0;
    const double value = std::strtod(s.c_str(), &end);
    // Refuses overflow such as "1e999" and trailing text such as "12px".
    if (errno == ERANGE || end != s.c_str() + s.size()) return std::nullopt;
    return value;
}

std::optional<PropertyValue> readValue(const XMLElement& element, std::string& error) {
    const std::string_view name = element.Name();
    if (name == "real" || name == "integer") {
        if (auto number = parseNumber(element.GetText())) return *number;
        error = "<" + std::string(name) + "> is not a number";
        return std::nullopt;
    }
    if (name == "string") return std::string(element.GetText() ? element.GetText() : "");
    if (name == "true") return true;
    if (name == "false") return false;
    if (name == "key") {
        error = "no value";
        return std::nullopt;
    }
    // Other tags, such as nested arrays, become an empty value. The file still loads, and the key
    // fails only if someone asks for it as a number or text.
    return std::monostate{};
}

}  // namespace

std::optional<PropertyDict> parsePropertyDict(std::string_view text, std::string& error) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = "not XML";
        return std::nullopt;
    }
    const XMLElement* root = document.RootElement();
    if (!isNamed(root, "plist")) {
        error = "not a property list";
        return std::nullopt;
    }
    const XMLElement* dict = root->FirstChildElement();
    if (!isNamed(dict, "dict")) {
        error = "the property list holds no dictionary";
        return std::nullopt;
    }
    PropertyDict result;
    for (const XMLElement* key = dict->FirstChildElement(); key;) {
        if (!isNamed(key, "key")) {
            error = "<" + std::string(key->Name()) + "> where a <key> belongs";
            return std::nullopt;
        }
        const std::string name = key->GetText() ? key->GetText() : "";
        const XMLElement* valueElement = key->NextSiblingElement();
        std::optional<PropertyValue> value;
        if (!valueElement)
            error = "no value";
        else
            value = readValue(*valueElement, error);
        if (!value) {
            error = "key \"" + name + "\": " + error;
            return std::nullopt;
        }
        // When a key appears twice, the later value wins.
        result.insert_or_assign(name, std::move(*value));
        key = valueElement->NextSiblingElement();
    }
    return result;
}

}  // namespace eng
