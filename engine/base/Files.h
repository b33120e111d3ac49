#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng::files {

// Replaces `path` with `data` so that a crash at any moment leaves either the
// old or the new content: the bytes go to a uniquely named temporary file in
// the same folder, are flushed to disk, and the temporary is renamed over the
// target. Returns false on any failure and leaves no temporary behind.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size);

// Hears each file writeFileAtomically replaced, right after, on the thread
// that wrote it: a browser copies its data folder into lasting storage then.
// Set it before the first write; null stops.
using WriteObserver = std::function<void(const std::string& path)>;
void setWriteObserver(WriteObserver observer);

// Runs `write` on a background thread, after every earlier background write:
// for files nothing waits for, whose encoding would stall a frame.
void writeInBackground(std::function<void()> write);
// Returns once every background write handed over so far has run (the
// program also waits for them when it ends).
void finishBackgroundWrites();

// Deletes the temporaries that writes of `path` left behind when the program
// was killed mid-write. Call it only while no write of `path` is running.
void removeLeftoverTemporaries(const std::string& path);
// The same for every file written into `folder`: for a folder whose files
// are all the program's own, while nothing writes there.
void removeLeftoverTemporariesIn(const std::string& folder);

// Why readFile gave nothing.
enum class ReadError { None, Unreadable, NotRegular, TooLarge };

// The whole file, or nothing when it cannot be read, is not a regular file
// (a FIFO, a device or a folder is refused without blocking) or is larger
// than `maxBytes`; `error` says which.
std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes,
                                    ReadError& error);
std::optional<std::string> readFile(const std::string& path,
                                    std::size_t maxBytes = static_cast<std::size_t>(-1));

// Creates the folder and its parents if needed; true when it exists afterwards.
bool ensureDirectory(const std::string& path);

// $XDG_DATA_HOME/appName, or ~/.local/share/appName; created on demand.
std::string userDataDirectory(const std::string& appName);

// Full path of `name`: itself when absolute, else the first folder holding it;
// empty when there is no such file.
std::string findInFolders(const std::string& name, const std::vector<std::string>& folders);

// The folder holding the running program.
std::string executableDirectory();

}  // namespace eng::files
