#pragma once
// The record one file search fills: the current match's bare name and the search's own state.

#include <cstddef>
#include <string>
#include <vector>

struct TLfnFindData {
    std::string cFileName;

    // The search handle: the sorted names taken at find-first and the next one to return.
    std::vector<std::string> matches;
    std::size_t next = 0;
};
