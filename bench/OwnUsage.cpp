/*
 * Asks the kernel for this process's own figures: getrusage for CPU time, with all threads but no
 * child processes counted, and the status text under /proc for memory.
 */
#include "OwnUsage.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakKib() {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}
