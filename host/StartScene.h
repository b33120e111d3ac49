#pragma once

#include <optional>
#include <string>
#include <vector>

// The scenes `--start` can open, under their command-line names.
std::vector<std::string> startSceneNames();
bool isStartSceneName(const std::string& name);

// Shows the level list in place of the running scene and opens the named
// scene on top of it as the level list would: the shared integers first (the
// dish indexes where given), then the scene switch.
void openFromLevelList(const std::string& name, std::optional<int> levelIndex,
                       std::optional<int> foodIndex);
