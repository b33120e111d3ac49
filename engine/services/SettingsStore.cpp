/*
 * Answers integer lookups from memory, with the caller's fallback for absent keys.
 */
#include "engine/services/SettingsStore.h"

namespace eng {

int MemorySettingsStore::getInteger(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

}  // namespace eng
