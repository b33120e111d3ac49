/*
 * Guards the files a run writes, both before it starts and while it goes on. clashingOutputs()
 * compares the paths in the options with each other and with the data folder, and returns a
 * message for the first conflict it meets, or nothing. OutputFile wraps one stream, and its
 * reported_ flag makes a failure permanent once it has been announced.
 */
#include "host/OutputFiles.h"

#include <filesystem>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;

bool OutputFile::open(const std::string& path) {
    path_ = path;
    stream_.open(path, std::ios::trunc);
    return stream_.is_open() && stream_.good();
}

bool OutputFile::intact() {
    // Writes are buffered, so the flush is what brings a full disk to light. A file that was never
    // opened counts as intact.
    if (reported_ || !stream_.is_open() || stream_.flush().good()) return !reported_;
    std::cerr << "kitchen: could not write all of " << description_ << " " << path_
              << " (is the disk full?)\n";
    reported_ = true;
    return false;
}

namespace {

// The path with its folders' links resolved, so that two spellings of one
// file compare equal.
fs::path identity(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    const fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute : resolved;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // equivalent() also catches hard links but gives an error when a file does not exist yet, so
    // the comparison of paths has to cover outputs still to be created.
    return identity(a) == identity(b) || (fs::equivalent(a, b, error) && !error);
}

// An existing file that is neither a regular file nor a folder: a device or
// a pipe, which outputs may share.
bool isStream(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status);
}

struct NamedFile {
    const char* option;
    const std::string& path;
    bool written;  // false for the input the run reads
};

}  // namespace

std::optional<std::string> clashingOutputs(const Options& options, const std::string& dataDir) {
    const NamedFile files[] = {
        {"--replay", options.replayFile, false}, {"--screenshot", options.screenshotFile, true},
        {"--trace", options.traceFile, true},    {"--record", options.recordFile, true},
        {"--stats", options.statsFile, true},
    };
    const fs::path data = identity(dataDir);
    for (auto file = std::begin(files); file != std::end(files); ++file) {
        if (file->path.empty() || isStream(file->path)) continue;
        // Only files directly in the folder match; one in a subfolder passes, and so does the
        // replay input, which is just read.
        if (file->written && identity(file->path).parent_path() == data)
            return std::string(file->option) + " " + file->path + " lies in the data folder " +
                   dataDir + ", whose files are the game's";
        // Looking only at earlier entries compares each pair once.
        for (auto earlier = std::begin(files); earlier != file; ++earlier)
            if (!earlier->path.empty() && sameFile(earlier->path, file->path))
                return std::string(earlier->option) + " and " + file->option +
                       " name the same file " + file->path;
    }
    if (!options.shotsDir.empty() && identity(options.shotsDir) == data)
        return "--shots " + options.shotsDir + " is the data folder, whose files are the game's";
    return std::nullopt;
}
