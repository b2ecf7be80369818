#pragma once
// Reads back, with libsndfile, the sound that a WAV or AIFF file's bytes hold: as far as the bytes
// go rather than as far as the header claims. What the figures mean for an output is left to the
// caller.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

struct SourceSound {
    int sampleRate = 0;
    std::uint64_t frames = 0;        // sample frames in the file's bytes
    std::uint64_t headerFrames = 0;  // what its header claims
    double meanSquare = 0;           // over every sample of every channel, full scale 1
    double mixMeanSquare = 0;        // of the channels' average, which a mono output carries
};

// Nothing when the path is no regular file, holds no sound of a kind that is read back here
// (linear PCM, float, A-law or mu-law), cannot be read, or the reading was stopped.
std::optional<SourceSound> ReadSourceSound(const std::string& path, std::stop_token stop);
