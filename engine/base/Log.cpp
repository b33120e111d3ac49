/*
 * Sends each message to the installed sink, or to stderr when there is none, with one lock
 * guarding both the sink and the output.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>

namespace eng::log {
namespace {
// Background threads (file writes) may warn too.
std::recursive_mutex& sinkMutex() {
    // Recursive because the sink is called with the lock held and may itself log on the same
    // thread.
    static std::recursive_mutex mutex;
    return mutex;
}
Sink& currentSink() {
    static Sink sink;
    return sink;
}
const char* levelName(Level level) {
    switch (level) {
        case Level::Debug:
            return "D";
        case Level::Info:
            return "I";
        case Level::Warning:
            return "W";
    }
    return "?";
}
}  // namespace

void write(Level level, const std::string& tag, const std::string& message) {
    const std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(level, tag, message);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), tag.c_str(), message.c_str());
}

std::string clipped(std::string_view text, std::size_t most) {
    if (text.size() <= most) return std::string(text);
    // The limit counts bytes without the dots: abcdefgh cut to 5 becomes abcde..., 8 bytes long.
    return std::string(text.substr(0, most)) + "...";
}

Sink setSink(Sink sink) {
    const std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace eng::log
