#pragma once

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#ifndef KITCHEN_PROGRAM
#error "running the program needs KITCHEN_PROGRAM (the built kitchen program)"
#endif

namespace testing_support {

struct ProgramOutcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the kitchen program with `args`, after `wrapper` (e.g. environment settings).
inline ProgramOutcome runProgram(const std::string& args, const std::string& wrapper = {}) {
    const std::string command = wrapper + KITCHEN_PROGRAM + " " + args + " 2>&1";
    ProgramOutcome result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The lines of a JSON-lines file (a --trace), those of kind `event` when given.
inline std::vector<nlohmann::json> readJsonLines(const std::string& file,
                                                 const std::string& event = {}) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json parsed = nlohmann::json::parse(line);
        if (event.empty() || parsed.at("event") == event) lines.push_back(std::move(parsed));
    }
    return lines;
}

}  // namespace testing_support
