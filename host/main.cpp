#include <iostream>
#include <string>
#include <vector>

#include "host/GameLoop.h"
#include "host/Options.h"

int main(int argc, char** argv) {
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
