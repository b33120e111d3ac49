/*
 * Looks asset names up through the shared folder search in files.
 */
#include "engine/base/AssetResolver.h"

#include "engine/base/Files.h"

namespace eng {

std::string AssetResolver::resolve(const std::string& name) const {
    return files::findInFolders(name, paths_);
}

}  // namespace eng
