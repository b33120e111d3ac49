/*
 * Reads CPU time from the POSIX clocks and memory use from the proc file system.
 */
#include <time.h>
#include <unistd.h>

#include <fstream>

#include "engine/base/ProcessFigures.h"

namespace eng::process {
namespace {

double clockSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

double threadCpuSeconds() {
    return clockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

double cpuSeconds() {
    return clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    // The second field of statm is the resident set in pages: 2560 pages of 4096 bytes give
    // 10485760. An unreadable file gives 0.
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace eng::process
