#pragma once

#include <string>

#include "engine/base/Files.h"
#include "engine/services/SettingsStore.h"
#include "engine/storage/SettingsFileFormat.h"

namespace eng {

// Keeps the settings in "settings.ini" in a folder of the user's data and
// rewrites the whole file atomically on every change, so a crash at any moment
// leaves the old or the new settings. A damaged or unreadable file reads as
// defaults (with one warning) and is replaced by the next change; when the
// file cannot be written the values still hold for this run.
class FileSettingsStore : public SettingsStore {
public:
    static constexpr const char* kFileName = "settings.ini";

    explicit FileSettingsStore(const std::string& folder = files::userDataDirectory("kitchen"));

    int getInteger(const std::string& key, int fallback = 0) const override;
    void setInteger(const std::string& key, int value) override;
    bool contains(const std::string& key) const override { return values_.count(key) != 0; }

    const std::string& path() const { return path_; }

private:
    void load();
    void save();

    std::string path_;
    settings_file::Values values_;
    bool saveFailing_ = false;  // warn once per run of failed writes
};

}  // namespace eng
