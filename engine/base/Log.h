#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Debug, Info, Warning };

// Writes one line; tests may install a sink to capture lines instead of stderr.
void write(Level level, const std::string& tag, const std::string& message);
inline void warn(const std::string& message) {
    write(Level::Warning, "engine", message);
}
inline void info(const std::string& message) {
    write(Level::Info, "engine", message);
}

// `text` for a message, cut to its first `most` characters and "..." when
// longer: a name or word read from a hostile file can be megabytes long.
std::string clipped(std::string_view text, std::size_t most);
// Enough of a file name for any real path.
inline constexpr std::size_t kQuotedNameChars = 200;

using Sink = std::function<void(Level, const std::string& tag, const std::string& message)>;
// Returns the previous sink; an empty sink restores stderr.
Sink setSink(Sink sink);

}  // namespace eng::log
