// The window arithmetic of the comparison on streams the test makes: what follows, what does not,
// where the first failing window is, and the silence rule from both sides.
#include "SoundComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kWindow = 1000;
constexpr int kChannels = 2;

// A tone, a different one on each channel, at `level` of full scale.
std::vector<float> Tone(std::size_t frames, double level = 0.3) {
    std::vector<float> samples(frames * kChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < kChannels; ++c) {
            samples[i * kChannels + static_cast<std::size_t>(c)] = static_cast<float>(
                level * std::sin(2 * std::numbers::pi * (0.013 + 0.007 * c) * i));
        }
    }
    return samples;
}

std::vector<float> Scaled(std::vector<float> samples, std::size_t fromFrame, double factor) {
    for (std::size_t i = fromFrame * kChannels; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(samples[i] * factor);
    }
    return samples;
}

// `share` of the tone and the rest noise of the tone's level, from `fromFrame` on: correlation
// close to `share / sqrt(share^2 + (1 - share)^2)`.
std::vector<float> Blurred(std::vector<float> samples, std::size_t fromFrame, double share) {
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, 0.3 / std::sqrt(2.0));
    for (std::size_t i = fromFrame * kChannels; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(share * samples[i] + (1 - share) * noise(random));
    }
    return samples;
}

std::vector<float> OneChannelSilent(std::vector<float> samples, std::size_t fromFrame) {
    for (std::size_t i = fromFrame; i < samples.size() / kChannels; ++i) {
        samples[i * kChannels + 1] = 0;
    }
    return samples;
}

struct Case {
    const char* name;
    std::vector<float> source;
    std::vector<float> mp3;
    std::optional<std::size_t> firstMismatch;
};

TEST(SoundComparisonTest, FindsTheFirstWindowThatDoesNotFollow) {
    const std::vector<float> tone = Tone(5 * kWindow);
    const std::vector<Case> cases = {
        {"the same sound", tone, tone, std::nullopt},
        {"louder by 20 dB", tone, Scaled(tone, 0, 10), std::nullopt},
        {"inverted", tone, Scaled(tone, 0, -1), 0},
        // Correlation about 0.83 and 0.66, either side of the bound.
        {"somewhat blurred", tone, Blurred(tone, 0, 0.6), std::nullopt},
        {"blurred from the third window", tone, Blurred(tone, 2 * kWindow + 10, 0.47), 2},
        {"one channel silent from the fourth", tone, OneChannelSilent(tone, 3 * kWindow), 3},
        {"both silent", Scaled(tone, 0, 0), Scaled(tone, 0, 0), std::nullopt},
        // Against silence, -63 dBFS is silence too; -42 dBFS is too faint to tell; -40 dBFS is
        // lost.
        {"sound too quiet to tell", Scaled(tone, 0, 0.0033), Scaled(tone, 0, 0), std::nullopt},
        {"faint sound against silence", Scaled(tone, 0, 0.0374), Scaled(tone, 0, 0), std::nullopt},
        {"quiet sound lost", Scaled(tone, 0, 0.05), Scaled(tone, 0, 0), 0},
        // Unrelated sounds either side of the silence at -60 dBFS: -70 dBFS is silence on both
        // sides, -58 dBFS is compared.
        {"unrelated below the silence", Scaled(tone, 0, 0.003),
         Scaled(Blurred(tone, 0, 0), 0, 0.003), std::nullopt},
        {"unrelated above the silence", Scaled(tone, 0, 0.006),
         Scaled(Blurred(tone, 0, 0), 0, 0.006), 0},
        {"sound where the source is silent", Scaled(tone, 4 * kWindow, 0), tone, 4},
        // A tail under half a window is judged with the window before it.
        {"short tail", Tone(4 * kWindow + 400), Scaled(Tone(4 * kWindow + 400), 4 * kWindow, -1),
         3},
        {"half-window tail", Tone(4 * kWindow + 500),
         Scaled(Tone(4 * kWindow + 500), 4 * kWindow, -1), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundComparison comparison(kChannels, kWindow);
        // The MP3's blocks arrive ahead of the source's, in other sizes.
        comparison.AddMp3(std::span(c.mp3).first(c.mp3.size() / 2));
        EXPECT_EQ(comparison.Mp3Ahead(), c.mp3.size() / 2 / kChannels);
        for (std::size_t at = 0; at < c.source.size(); at += 2 * 333) {
            comparison.AddSource(
                std::span(c.source).subspan(at, std::min<std::size_t>(666, c.source.size() - at)));
        }
        comparison.AddMp3(std::span(c.mp3).subspan(c.mp3.size() / 2));
        EXPECT_EQ(comparison.FirstMismatch(), c.firstMismatch);
    }
}

TEST(SoundComparisonTest, FitsTheSourcesChannelsToTheMp3s) {
    const std::vector<float> stereo = {0.5f, -0.25f, 1.0f, 0.0f};
    std::vector<float> fitted;
    FitChannels(stereo, 2, 1, fitted);
    EXPECT_EQ(fitted, (std::vector<float>{0.125f, 0.5f}));
    FitChannels(std::vector<float>{0.125f, 0.5f}, 1, 2, fitted);
    EXPECT_EQ(fitted, (std::vector<float>{0.125f, 0.125f, 0.5f, 0.5f}));
    FitChannels(stereo, 2, 2, fitted);
    EXPECT_EQ(fitted, stereo);
}

}  // namespace
