/*
 * Job and judgement counts are taken afresh from the files' own fields, so edits through
 * operator[] need no bookkeeping.
 */
#include "InFlightFiles.h"

#include <algorithm>
#include <utility>

void InFlightFiles::Reset(std::size_t jobs) {
    // With 0 jobs, HasRoom would be false even for an empty set.
    jobs_ = std::max<std::size_t>(jobs, 1);
    files_.clear();
}

bool InFlightFiles::HasRoom() const {
    return static_cast<std::size_t>(std::ranges::count_if(
               files_, [](const InFlightFile& file) { return file.HoldsJob(); })) < jobs_;
}

std::size_t InFlightFiles::Judged() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        files_, [](const InFlightFile& file) { return file.judgement != kNoJudgement; }));
}

void InFlightFiles::Add(InFlightFile file) {
    files_.push_back(std::move(file));
}

InFlightFile InFlightFiles::Take(std::size_t index) {
    InFlightFile file = std::move(files_[index]);
    // Later files move down one place: after Take(1), old index 2 is 1.
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
    return file;
}
