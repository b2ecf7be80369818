#include "JudgeOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Mp3Decoding.h"
#include "Mp3FrameCheck.h"
#include "ResampledLength.h"
#include "SameFooting.h"
#include "SourceSound.h"

namespace {

// What the encoder (lame 3.100) puts around the sound: its own delay before it, and after it
// at least one granule, the whole rounded up to full frames. A decoder adds a delay of its own.
constexpr std::uint64_t kEncoderDelay = 576;
constexpr std::uint64_t kLeastPadding = 576;
constexpr std::uint64_t kDecoderDelay = 529;

// Lengths agree within a quarter of a frame: a frame more or less is always seen, and a decoder
// that trims the encoder's delay a few samples differently is not.
constexpr double kFramesOfTolerance = 0.25;
// Wide enough for what a low bitrate's lowpass takes off music, narrow enough for the encoder's
// lift of a float source to full scale, which from 0.7 of it is 3.1 dB.
constexpr double kLevelToleranceDb = 3.0;
// Quieter than this counts as silence, so that two silences compare as equal.
constexpr double kSilenceDb = -70.0;

struct Expectation {
    double seconds = 0;       // of what the decoder should put out
    std::uint64_t from = 0;   // the sound's first sample frame in that output
    std::uint64_t count = 0;  // and its length
};

// The sound's length at the output's rate is the encoder's own count, which its tag frame holds
// too. Without that tag the decoder puts out every frame, so the expected length is the
// encoder's frame count: the sound with the delay and padding around it, in whole frames.
Expectation Expect(const SourceSound& source, const Mp3Layout& layout) {
    const std::uint64_t sound = ResampledLength(source.frames, source.sampleRate, layout.sampleRate,
                                                layout.samplesPerMp3Frame);
    const double rate = layout.sampleRate;
    if (layout.gapless) {
        return {.seconds = static_cast<double>(sound) / rate, .from = 0, .count = sound};
    }
    const auto frameLength = static_cast<std::uint64_t>(layout.samplesPerMp3Frame);
    const std::uint64_t frames =
        (kEncoderDelay + sound + kLeastPadding + frameLength - 1) / frameLength;
    return {.seconds = static_cast<double>(frames * frameLength) / rate,
            .from = kEncoderDelay + kDecoderDelay,
            .count = sound};
}

double Decibels(double meanSquare) {
    return meanSquare > 0 ? std::max(10 * std::log10(meanSquare), kSilenceDb) : kSilenceDb;
}

}  // namespace

Judgement JudgeOutput(const std::string& source, const std::string& mp3, std::stop_token stop) {
    if (!IsWholeMp3File(mp3)) {
        return Verdict::NotWholeMp3;
    }
    auto samples = SourceSamples::Open(source);
    if (!samples) {
        return Verdict::SourceUnreadable;
    }
    if (samples->Sound().headerDamaged) {
        return Verdict::HeaderDamaged;
    }
    const auto decoding = Mp3Decoding::Open(mp3);
    if (!decoding) {
        return Verdict::Mp3Unreadable;
    }
    const Mp3Layout& layout = decoding->Layout();
    const Expectation expected = Expect(samples->Sound(), layout);
    const auto footing = SameFooting::Open(std::move(samples), layout);
    if (!footing) {
        return Verdict::SourceUnreadable;
    }
    // One decoding and one reading of the source serve the length, the levels and the comparison.
    const auto measure =
        decoding->Measure(expected.from, expected.count, stop,
                          [&](std::span<const float> block) { footing->AddMp3(block); });
    if (!measure) {
        return Verdict::Mp3Unreadable;
    }
    const SameFooting::Outcome compared = footing->Finish(stop);
    if (!compared.sourceRead) {
        return stop.stop_requested() ? Verdict::Mp3Unreadable : Verdict::SourceUnreadable;
    }
    const SourceSound& sound = compared.sound;
    const double decoded = static_cast<double>(measure->frames) / layout.sampleRate;
    const double tolerance = kFramesOfTolerance * layout.samplesPerMp3Frame / layout.sampleRate;
    if (decoded < expected.seconds - tolerance) {
        return Verdict::Shorter;
    }
    if (decoded > expected.seconds + tolerance) {
        return Verdict::Longer;
    }
    // A mono output of a stereo source carries the channels' average (lame's mix-down).
    const double sourceLevel = layout.channels == 1 ? sound.mixMeanSquare : sound.meanSquare;
    if (std::abs(Decibels(measure->meanSquare) - Decibels(sourceLevel)) > kLevelToleranceDb) {
        return Verdict::LevelDiffers;
    }
    if (compared.differsFrom) {
        return {Verdict::SoundDiffers, *compared.differsFrom};
    }
    if (sound.headerFrames != sound.frames) {
        return Verdict::HeaderDisagrees;
    }
    return Verdict::Matches;
}
