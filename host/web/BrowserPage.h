#pragma once

#include <functional>
#include <string>

// The page around the game: the hooks its loader gives the module, and the
// lasting storage of the data folder (IndexedDB behind the browser's file
// system). Every hook is optional: a page without it misses nothing else.
namespace page {

// Mounts the lasting data folder and reads back what earlier visits saved;
// `ready` runs once it is there (or failed: the game then plays with a
// folder that forgets).
void mountDataFolder(const std::string& folder, std::function<void()> ready);
// Copies the data folder into lasting storage soon (writes close together
// are copied once); `now` copies at once.
void persistDataFolder(bool now = false);

void started();
void ended(int exitCode);
void openLink(const std::string& purpose);

}  // namespace page
