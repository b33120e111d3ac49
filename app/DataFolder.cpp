/*
 * Keeps one process-wide folder path, filled with the user data directory on the first read unless
 * a caller set it before.
 */
#include "app/DataFolder.h"

#include <optional>

#include "engine/base/Files.h"

namespace {
std::optional<std::string>& folder() {
    static std::optional<std::string> chosen;
    return chosen;
}
}  // namespace

const std::string& WritableFolder() {
    if (!folder()) folder() = eng::files::userDataDirectory("kitchen");
    return *folder();
}

void SetWritableFolder(std::string path) {
    folder() = std::move(path);
}
