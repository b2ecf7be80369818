#include "SoundLevel.h"

#include <array>
#include <numeric>

// Separate running sums, which the compiler keeps in vector lanes: one sum would wait on each
// addition before the next.
double SumOfSquares(std::span<const float> samples) {
    constexpr std::size_t kLanes = 8;
    std::array<double, kLanes> sums{};
    std::size_t i = 0;
    for (; i + kLanes <= samples.size(); i += kLanes) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const double sample = samples[i + lane];
            sums[lane] += sample * sample;
        }
    }
    for (; i < samples.size(); ++i) {
        const double sample = samples[i];
        sums[0] += sample * sample;
    }
    return std::accumulate(sums.begin(), sums.end(), 0.0);
}
