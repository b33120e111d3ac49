#pragma once

#include <functional>
#include <string>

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

using Sink = std::function<void(Level, const std::string& tag, const std::string& message)>;
// Returns the previous sink; an empty sink restores stderr.
Sink setSink(Sink sink);

}  // namespace eng::log
