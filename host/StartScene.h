#pragma once

#include <optional>
#include <string>
#include <vector>

// The scenes `--start` can open, under their command-line names, in the
// scene registry's order.
std::vector<std::string> startSceneNames();
bool isStartSceneName(const std::string& name);

// Opening a scene from the level list takes two frames, as a child would: one
// switch per frame. First the level list in place of the running scene, with
// the shared integers the named scene reads (the dish indexes where given);
// on a later frame the named scene on top of it.
void openLevelListFor(const std::string& name, std::optional<int> levelIndex,
                      std::optional<int> foodIndex);
void openStartScene(const std::string& name);

// What `kitchen --list-scenes` prints: a comment line naming the columns,
// then one tab-separated line per scene and dish code: start name, class,
// level index, food index, level-list scroll index, level-list thumbnail
// ("-" where a scene has none).
std::string sceneListText();
