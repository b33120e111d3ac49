#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

// Takes the engine's log lines instead of stderr while alive, then puts the
// previous sink back.
class WarningLog {
public:
    struct Entry {
        eng::log::Level level;
        std::string tag;
        std::string message;
    };

    WarningLog()
        : previous_(eng::log::setSink(
              [this](eng::log::Level level, const std::string& tag, const std::string& message) {
                  if (level == eng::log::Level::Warning) lines.push_back(message);
                  entries.push_back({level, tag, message});
              })) {}
    ~WarningLog() { eng::log::setSink(std::move(previous_)); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    // The messages of the lines written at `level`, in order.
    std::vector<std::string> messages(eng::log::Level level) const {
        std::vector<std::string> found;
        for (const Entry& entry : entries)
            if (entry.level == level) found.push_back(entry.message);
        return found;
    }
    void clear() {
        lines.clear();
        entries.clear();
    }

    std::vector<std::string> lines;  // warning messages
    std::vector<Entry> entries;      // every line

private:
    eng::log::Sink previous_;
};

}  // namespace testing_support
