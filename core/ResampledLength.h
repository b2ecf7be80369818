#pragma once
// How many sample frames the encoder (lame 3.100) encodes of a source whose sample rate it
// changes, to the sample: it follows the encoder's resampler step by step, floating point
// included. What a decoder makes of those frames is left to the caller.

#include <cstdint>

// Whether the encoder resamples at all: a source rate within 0.05 % of the output's is taken as
// it stands.
bool EncoderResamples(int sourceRate, int outputRate);

// The sample frames, at `outputRate`, that the encoder counts for `frames` of a source at
// `sourceRate` when its MP3 frames hold `samplesPerMp3Frame`: `frames` itself where it does not
// resample.
std::uint64_t ResampledLength(std::uint64_t frames, int sourceRate, int outputRate,
                              int samplesPerMp3Frame);
