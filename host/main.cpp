#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/GameLoop.h"
#include "host/Options.h"

int main(int argc, char** argv) {
    // Pictures are decoded on worker threads and freed on the main one, in
    // blocks of up to megabytes. glibc raises its mmap threshold after each
    // such free, so later pictures land in the worker threads' arenas, which
    // keep the freed space (about 45 MB over the story at 1080x1920). A
    // fixed threshold gives every large block back when it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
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
    return runKitchen(*parsed.options);
}
