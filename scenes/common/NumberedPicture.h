#pragma once

#include <cstddef>
#include <string>

namespace kit {

// A numbered picture's name from its file pattern: the "%d" becomes index + 1,
// so a scene's arrays count from 0 while the files count from 1
// ("Tools_%d.png" with index 0 is "Tools_1.png").
inline std::string numberedPicture(std::string pattern, std::size_t index) {
    const std::size_t at = pattern.find("%d");
    if (at != std::string::npos) pattern.replace(at, 2, std::to_string(index + 1));
    return pattern;
}

}  // namespace kit
