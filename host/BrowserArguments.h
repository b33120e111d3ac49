#pragma once

#include <string>
#include <vector>

// The command line of the game in a browser. The page turns its address's
// query into arguments; only the options that make sense there are taken
// (the rest are refused, so that a link cannot point the game at other
// files), and the game's own folders and trace come first.
struct BrowserArguments {
    std::vector<std::string> args;  // for parseOptions
    std::string error;              // set when the page's arguments are refused
};

// The folders of the browser's file system: the packed assets and the
// lasting data folder. Outputs a page asks for by plain file name are
// written at the root, where the page reads them back.
inline constexpr const char* kBrowserAssetsFolder = "/assets";
inline constexpr const char* kBrowserDataFolder = "/data";

BrowserArguments browserArguments(const std::vector<std::string>& pageArgs);
