// The footing both sounds are compared on: the rate for each band the encoder left, and the
// source read along with an MP3's samples through the rate change, in step or out of it.
#include "SameFooting.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "SoundKinds.h"
#include "TempDir.h"

namespace {

TEST(SameFootingTest, ComparesAtAWholeFractionOfTheMp3sRateThatHoldsItsBand) {
    const struct {
        const char* name;
        int rate;
        int lowpass;
        double compared;
    } kCases[] = {
        {"no lowpass worth filtering", 44100, 22100, 44100},
        {"band needs more than half the rate", 44100, 12251, 44100},
        {"band fits half the rate", 44100, 12250, 22050},
        {"64 kbps", 44100, 11000, 22050},
        {"24 kbps", 22050, 3900, 7350},
        {"untagged at 8 kHz", 8000, 0, 4000},
        {"untagged at 11 kHz", 11025, 0, 5512.5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Mp3Layout layout{.sampleRate = c.rate, .channels = 2, .lowpassHz = c.lowpass};
        EXPECT_DOUBLE_EQ(SameFooting::ComparedRate(layout), c.compared);
    }
}

// The decoder's samples stand in for the MP3's: the source itself, or damaged.
TEST(SameFootingTest, FindsTheFirstSecondWhereTheMp3LeavesTheSource) {
    TempDir dir;
    const Sound song = MakeSound(SoundKind::Music, 4.5);
    WriteSound(dir.File("song.wav"), song);
    std::vector<float> cut = song.samples;
    // One frame of 1152 samples lost at 2.5 s: from there on the two are out of step.
    cut.erase(cut.begin() + 2 * 110250, cut.begin() + 2 * (110250 + 1152));
    cut.insert(cut.end(), 2 * 1152, 0.0f);
    const struct {
        const char* name;
        int lowpass;  // 22100 compares whole, 11000 filters both
        std::vector<float> mp3;
        std::optional<std::uint32_t> differsFrom;
    } kCases[] = {
        {"the same, whole", 22100, song.samples, std::nullopt},
        {"the same, filtered", 11000, song.samples, std::nullopt},
        {"a frame lost, whole", 22100, cut, 2},
        {"a frame lost, filtered", 11000, cut, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Mp3Layout layout{.sampleRate = 44100, .channels = 2, .lowpassHz = c.lowpass};
        const auto footing = SameFooting::Open(SourceSamples::Open(dir.File("song.wav")), layout);
        ASSERT_NE(footing, nullptr);
        for (std::size_t at = 0; at < c.mp3.size(); at += 2 * 1152) {
            footing->AddMp3(
                std::span(c.mp3).subspan(at, std::min<std::size_t>(2 * 1152, c.mp3.size() - at)));
        }
        const SameFooting::Outcome outcome = footing->Finish({});
        EXPECT_TRUE(outcome.sourceRead);
        EXPECT_EQ(outcome.differsFrom, c.differsFrom);
        EXPECT_EQ(outcome.sound.frames, static_cast<std::uint64_t>(song.Frames()));
    }
}

}  // namespace
