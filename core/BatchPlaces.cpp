/*
 * Keeps the files in flight in a vector without gaps, so taking one out moves each later file down
 * an index and a loop must look at the same index again.
 */
#include "BatchPlaces.h"

#include <algorithm>
#include <utility>

void BatchPlaces::Reset(std::size_t count) {
    count_ = std::max<std::size_t>(count, 1);
    files_.clear();
}

void BatchPlaces::Add(InFlightFile file) {
    files_.push_back(std::move(file));
}

InFlightFile BatchPlaces::Take(std::size_t index) {
    InFlightFile file = std::move(files_[index]);
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
    return file;
}
