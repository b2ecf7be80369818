// Times the file search over a folder of N matching entries: the find-first snapshot and the
// find-next calls a whole batch makes. Usage: bench_search FOLDER N
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "LfnServices.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_search FOLDER N\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int entries = std::stoi(argv[2]);
    for (int i = 0; i < entries; ++i) {
        std::ofstream(folder + "/take" + std::to_string(i) + ".wav");
    }
    LfnServices services;
    TLfnFindData findData;
    auto start = std::chrono::steady_clock::now();
    services.LfnFindFirst(folder + "/*.WAV", 0x3F, findData);
    const double findFirstMs = MillisecondsSince(start);
    int found = services.DosFailed() ? 0 : 1;
    start = std::chrono::steady_clock::now();
    for (services.LfnFindNext(findData); !services.DosFailed(); services.LfnFindNext(findData)) {
        ++found;
    }
    std::printf("entries %d found %d find_first_ms %.2f find_next_all_ms %.2f\n", entries, found,
                findFirstMs, MillisecondsSince(start));
    return found == entries ? 0 : 1;
}
