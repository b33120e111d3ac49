/*
 * Mirrors one settings file in a map. The constructor loads the file, lookups read only the map,
 * and a set changes the map and then writes all of it out. When loading fails the map stays empty,
 * so callers get their fallbacks.
 */
#include "engine/storage/FileSettingsStore.h"

#include <filesystem>

#include "engine/base/Log.h"

namespace eng {

FileSettingsStore::FileSettingsStore(const std::string& folder)
    : path_((std::filesystem::path(folder) / kFileName).string()) {
    files::ensureDirectory(folder);
    // Writes cut short by a kill leave their temporaries behind.
    files::removeLeftoverTemporaries(path_);
    load();
}

int FileSettingsStore::getInteger(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void FileSettingsStore::setInteger(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void FileSettingsStore::load() {
    // Taking the error code keeps exists() from throwing; a path that cannot be examined also
    // counts as a first run.
    std::error_code missing;
    if (!std::filesystem::exists(path_, missing)) return;  // first run
    // An oversized file is refused before it is read: it is damaged, not slow.
    files::ReadError error = files::ReadError::None;
    const auto text = files::readFile(path_, settings_file::kMaxFileBytes, error);
    // A file that is too large passes on without text, to be reported as damaged below.
    if (!text && error != files::ReadError::TooLarge) {
        log::warn("cannot read the settings file " + path_ + "; using defaults");
        return;
    }
    if (auto values = text ? settings_file::decode(*text) : std::nullopt) {
        values_ = std::move(*values);
    } else {
        log::warn("the settings file " + path_ + " is damaged; using defaults");
    }
}

void FileSettingsStore::save() {
    const std::string text = settings_file::encode(values_);
    const bool saved = files::writeFileAtomically(path_, text.data(), text.size());
    // Warns only when writing starts to fail; a success rearms it, so fail, fail, success, fail
    // warns twice.
    if (!saved && !saveFailing_)
        log::warn("cannot write the settings file " + path_ + "; changes last until exit");
    saveFailing_ = !saved;
}

}  // namespace eng
