/*
 * Reads, replaces and finds files on a POSIX system, reporting failure through return values. A
 * write goes through a temporary file whose name carries the target's name, which is how the
 * cleanup functions later recognise what a killed program left behind. Reads go through one
 * descriptor that is checked before its bytes are taken. Background writes share a lazily made
 * single-thread pool, and the future of the newest one stands for all that came before it.
 */
#include "engine/base/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"

namespace fs = std::filesystem;

namespace eng::files {
namespace {

// One thread, so writes of the same file land in the order given. Made on
// first use; its destruction at exit waits for what is still queued.
struct BackgroundWriter {
    std::mutex mutex;
    std::shared_future<void> last;
    // Declared last so that it is destroyed first, while the other members still exist.
    std::unique_ptr<WorkerPool> pool;
};
BackgroundWriter& backgroundWriter() {
    static BackgroundWriter writer;
    return writer;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // A write may take only part of the bytes, so the loop advances by what was accepted; a
        // signal that interrupts it is no failure.
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The rename itself only becomes durable once the folder entry is on disk.
bool syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// mkstemp replaces these with a unique suffix of the same length.
constexpr std::string_view kUniqueSuffix = "XXXXXX";

fs::path folderOf(const fs::path& path) {
    // A bare name such as save.dat has an empty parent path, which cannot be opened as a folder,
    // so the current one is named explicitly.
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

constexpr std::string_view kTemporaryMark = ".tmp.";

std::string temporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + std::string(kTemporaryMark);
}

// The file a temporary of writeFileAtomically was meant to become; empty for
// any other name.
std::string_view temporaryTarget(std::string_view name) {
    // For .save.dat.tmp.Ab12Cd the tail is 5 + 6 = 11 of 20 characters, so the mark starts at 9
    // and the target is the 8 characters from 1, save.dat. The length test demands at least one
    // character of target name, which keeps the subtractions from wrapping. The result points into
    // the caller's string and must not outlive it.
    const std::size_t tail = kTemporaryMark.size() + kUniqueSuffix.size();
    if (name.size() <= 1 + tail || name.front() != '.') return {};
    const std::size_t markAt = name.size() - tail;
    const std::string_view unique = name.substr(markAt + kTemporaryMark.size());
    const bool madeByMkstemp = std::all_of(unique.begin(), unique.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
    if (name.substr(markAt, kTemporaryMark.size()) != kTemporaryMark || !madeByMkstemp) return {};
    return name.substr(1, markAt - 1);
}

// Deletes the temporaries in `folder` of the files `wanted` names.
void removeTemporariesIn(const fs::path& folder,
                         const std::function<bool(std::string_view target)>& wanted) {
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty range instead of
    // an exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const std::string_view target = temporaryTarget(name);
        if (!target.empty() && wanted(target) && !entry.is_directory(error))
            fs::remove(entry.path(), error);
    }
}

std::string homeDirectory() {
    // An empty HOME counts as unset; the user database is asked next, and the current folder is
    // the last resort.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return ".";
}

WriteObserver& writeObserver() {
    static WriteObserver observer;
    return observer;
}

}  // namespace

void setWriteObserver(WriteObserver observer) {
    writeObserver() = std::move(observer);
}

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) {
    const fs::path target(path);
    const fs::path directory = folderOf(target);

    std::string tempPath =
        (directory / (temporaryPrefix(target) + std::string(kUniqueSuffix))).string();
    // Overwrites the suffix in tempPath with the name really used, so the rename and unlink below
    // must use this same string.
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0) return false;

    // mkstemp makes the file private to the owner; a saved file is normally
    // readable by others. (Changing the umask to honour it is not thread-safe.)
    bool ok = ::fchmod(fd, 0644) == 0;
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete content.
    ok = ok && writeAll(fd, data, size) && ::fsync(fd) == 0;
    // The close stands first in the expression so that the descriptor is released even when an
    // earlier step failed.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    // The new content is already in place here, so the observer hears of it even when this sync
    // fails and the function returns false.
    const bool synced = syncDirectory(directory);
    if (writeObserver()) writeObserver()(path);
    return synced;
}

void removeLeftoverTemporaries(const std::string& path) {
    const fs::path target(path);
    removeTemporariesIn(folderOf(target), [name = target.filename().string()](std::string_view of) {
        return of == name;
    });
}

void removeLeftoverTemporariesIn(const std::string& folder) {
    removeTemporariesIn(folder, [](std::string_view) { return true; });
}

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes) {
    ReadError ignored = ReadError::None;
    return readFile(path, maxBytes, ignored);
}

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes,
                                    ReadError& error) {
    // Set up front as the answer for a failed open, fstat or read. It also marks that no refusal
    // was found: the checks below replace it with a more exact reason, and any other value ends
    // the call.
    error = ReadError::Unreadable;
    // Non-blocking, so that opening a FIFO cannot wait for a writer; and only
    // a regular file is read, never a FIFO, a device or a folder.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Asking the open descriptor rather than the path makes sure the checks concern the very file
    // that is read.
    const bool known = ::fstat(fd, &info) == 0;
    if (known && !S_ISREG(info.st_mode)) error = ReadError::NotRegular;
    if (known && S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        error = ReadError::TooLarge;
    if (!known || error != ReadError::Unreadable) {
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    // The size is only a hint for the allocation; the loop reads until the end of the file,
    // however long it turns out to be.
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > maxBytes) {  // it grew while being read
            ::close(fd);
            error = ReadError::TooLarge;
            return std::nullopt;
        }
    }
    ::close(fd);
    error = ReadError::None;
    return content;
}

bool ensureDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // The folder is tested directly because create_directories also returns false when the folder
    // was already there.
    return fs::is_directory(path, error);
}

std::string userDataDirectory(const std::string& appName) {
    // Relative XDG paths are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const fs::path base = (xdg != nullptr && fs::path(xdg).is_absolute())
                              ? fs::path(xdg)
                              : fs::path(homeDirectory()) / ".local" / "share";
    const std::string directory = (base / appName).string();
    if (!ensureDirectory(directory)) log::warn("cannot create the data folder " + directory);
    return directory;
}

std::string findInFolders(const std::string& name, const std::vector<std::string>& folders) {
    std::error_code error;
    // An absolute name never falls back to the folders, even when no such file exists.
    if (fs::path(name).is_absolute())
        return fs::is_regular_file(name, error) ? name : std::string();
    for (const std::string& folder : folders) {
        const fs::path candidate = fs::path(folder) / name;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    return {};
}

std::string executableDirectory() {
    std::error_code error;
    // On Linux this link leads to the running program's file; where it cannot be read, the current
    // folder is returned instead.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::current_path(error).string();
    return executable.parent_path().string();
}

void writeInBackground(std::function<void()> write) {
    BackgroundWriter& writer = backgroundWriter();
    // Held while queueing too, so that last always belongs to the job queued latest, even with
    // several calling threads.
    const std::lock_guard lock(writer.mutex);
    if (!writer.pool) writer.pool = std::make_unique<WorkerPool>(1);
    writer.last = writer.pool->run(std::move(write));
}

void finishBackgroundWrites() {
    std::shared_future<void> last;
    {
        BackgroundWriter& writer = backgroundWriter();
        const std::lock_guard lock(writer.mutex);
        last = writer.last;
    }
    // Waits on a copy with the lock released, so other threads can go on queueing. The single
    // worker runs jobs in order, so the newest being done means the earlier ones are too. The
    // future is invalid when nothing was ever queued.
    if (last.valid()) last.wait();
}

}  // namespace eng::files
