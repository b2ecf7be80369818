#pragma once
// The values the engine hands out about a batch's files: where a launched file stands in its
// batch, and how a finished one was dealt with. Plain data, for the host and its windows.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FileResult.h"

// A launched file's place in its batch, among the matches the search found at its start.
struct BatchPlace {
    std::string name;
    std::size_t number = 0;  // from 1
    std::size_t count = 0;
};

// One file of a batch, and how the engine dealt with it.
struct FinishedFile {
    std::string name;
    FileResult result = FileResult::Converted;
    // The encoder location the user set, for a file whose encoder could not be started.
    std::string encoder = {};
    // For SoundDiffers: the second from which the MP3 does not hold the source's sound.
    std::uint32_t differsFrom = 0;

    bool operator==(const FinishedFile&) const = default;
};
