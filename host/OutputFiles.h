#pragma once

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "host/Options.h"

// A file the run writes as it goes (the trace, the recorded input, the
// statistics). A write that fails is reported once, on stderr, and the run
// then ends with an error instead of losing the output silently.
class OutputFile {
public:
    // `description` names the file in messages: "the trace file".
    explicit OutputFile(std::string description) : description_(std::move(description)) {}

    // Truncates or creates the file; false when it cannot be written.
    bool open(const std::string& path);
    bool isOpen() const { return stream_.is_open(); }
    std::ostream& stream() { return stream_; }
    // False once a write failed; the first time, it says so.
    bool intact();

    const std::string& description() const { return description_; }
    const std::string& path() const { return path_; }

private:
    std::string description_;
    std::string path_;
    std::ofstream stream_;
    bool reported_ = false;
};

// Why the outputs the options name cannot be written as asked: two of them
// name the same file (or the replayed input), or one lies in the data
// folder, whose files are the game's. Devices such as /dev/stdout may be
// shared.
std::optional<std::string> clashingOutputs(const Options& options, const std::string& dataDir);
