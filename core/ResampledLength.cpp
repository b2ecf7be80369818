#include "ResampledLength.h"

#include <algorithm>
#include <cmath>

namespace {

// The encoder's filter reads this many source samples past the one an output sample falls on,
// so an output sample is made only once they have arrived.
constexpr int kFilterLead = 16;

// One call of the encoder's resampler: output samples are made, up to a frame's worth, while the
// source samples they need are in `available`; the source time runs on in `sourceTime`, which
// is where the float rounding lies that decides a sample falling exactly on the source's grid.
struct Resampler {
    double ratio;
    int samplesPerMp3Frame;
    double sourceTime = 0;

    // The output samples made; `available` drops by the source samples taken.
    int Step(int& available) {
        int made = 0;
        int position = 0;
        for (; made < samplesPerMp3Frame; ++made) {
            position = static_cast<int>(std::floor(made * ratio - sourceTime));
            if (position + kFilterLead >= available) {
                break;
            }
        }
        const int taken = std::min(available, position + kFilterLead);
        sourceTime += taken - made * ratio;
        available -= taken;
        return made;
    }
};

}  // namespace

bool EncoderResamples(int sourceRate, int outputRate) {
    const auto lowest = static_cast<int>(static_cast<float>(outputRate) * 0.9995f);
    const auto highest = static_cast<int>(static_cast<float>(outputRate) * 1.0005f);
    return sourceRate < lowest || sourceRate > highest;
}

// The encoder's own reader hands it the source a frame's worth at a time, and each hand-over is
// resampled until it is used up. At the end it counts the filter's delay as whole samples.
std::uint64_t ResampledLength(std::uint64_t frames, int sourceRate, int outputRate,
                              int samplesPerMp3Frame) {
    if (!EncoderResamples(sourceRate, outputRate)) {
        return frames;
    }
    Resampler resampler{.ratio = static_cast<double>(sourceRate) / outputRate,
                        .samplesPerMp3Frame = samplesPerMp3Frame};
    std::uint64_t made = 0;
    for (std::uint64_t left = frames; left > 0;) {
        int available = static_cast<int>(std::min<std::uint64_t>(left, samplesPerMp3Frame));
        left -= static_cast<std::uint64_t>(available);
        while (available > 0) {
            made += static_cast<std::uint64_t>(resampler.Step(available));
        }
    }
    const auto filterDelay =
        static_cast<std::uint64_t>(kFilterLead * static_cast<double>(outputRate) / sourceRate);
    return made + filterDelay;
}
