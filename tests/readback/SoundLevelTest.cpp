#include "SoundLevel.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The samples 1..n, whose squares add up to n(n+1)(2n+1)/6: lengths on both sides of the eight
// running sums, so that every lane and the rest after the last whole eight are counted.
TEST(SoundLevelTest, EverySampleCountsOnce) {
    for (const std::size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 63, 1001}) {
        SCOPED_TRACE(length);
        std::vector<float> samples(length);
        for (std::size_t i = 0; i < length; ++i) {
            samples[i] = static_cast<float>(i + 1);
        }
        const double n = static_cast<double>(length);
        EXPECT_EQ(SumOfSquares(samples), n * (n + 1) * (2 * n + 1) / 6);
    }
}

// A minute of quiet samples: a sum in single precision would lose their last digits long before
// the end, and a sign taken for the square would cancel.
TEST(SoundLevelTest, LongQuietSoundSumsInDoublePrecision) {
    constexpr std::size_t kSamples = 48000 * 60;
    constexpr float kSample = 0.001f;
    std::vector<float> samples(kSamples, kSample);
    for (std::size_t i = 1; i < kSamples; i += 2) {
        samples[i] = -kSample;
    }
    const double expected = kSamples * static_cast<double>(kSample) * kSample;
    EXPECT_NEAR(SumOfSquares(samples), expected, expected * 1e-9);
}

}  // namespace
