#pragma once

#include <string>

// The folder where the game writes its files (the settings and the snapshot
// picture). The host sets it at start-up; until then it is the user's data
// folder for "kitchen".
const std::string& WritableFolder();
void SetWritableFolder(std::string folder);
