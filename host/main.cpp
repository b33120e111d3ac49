#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/GameLoop.h"
#include "host/Options.h"
#include "host/StartScene.h"

int main(int argc, char** argv) {
    // Pictures are decoded on worker threads and freed on the main one, in
    // blocks of megabytes. With an arena per thread, freed pictures stay in
    // the worker threads' arenas (about 45 MB over the story at 1080x1920);
    // unmapping every large block instead makes the driver fault in fresh
    // pages for each picture it copies (4 to 5 ms of a scene switch). One
    // arena for all threads hands a freed block to the next picture.
    mallopt(M_ARENA_MAX, 1);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.options) {
        std::cerr << "kitchen: " << parsed.error << "\n"
                  << "Try 'kitchen --help'.\n";
        return kUsageExitCode;
    }
    if (parsed.options->help) {
        std::cout << usageText();
        return 0;
    }
    if (parsed.options->listScenes) {
        std::cout << sceneListText();
        return 0;
    }
    return runKitchen(*parsed.options);
}
