#include "SoundComparison.h"

#include <algorithm>
#include <cmath>

namespace {

// Calibrated on the real encoder (lame 3.100) over the read-back's option rows (8 to 320 kbps,
// VBR 0 to 9, mono, joint, resampled) and six kinds of sound. The worst honest window
// correlates at 0.81 (pink noise at 8 kbps, resampled to 11 kHz), the next worst at 0.86; the
// damages of a misbehaving encoder stay below 0.05, except a mono MP3 of one of two unrelated
// channels, which follows their average at 1/sqrt(2) = 0.71. The bound lies between, 0.06 below
// the one and 0.04 above the other.
constexpr double kLeastCorrelation = 0.75;
// A window quieter than this (RMS, full scale 1) is silent: its correlation would measure the
// encoder's rounding. Honest near-silence at -56 dBFS is compared; silenced stretches of a
// damaged MP3 read below -89 dBFS.
constexpr double kSilentDb = -60.0;
// Against a silent window, the other fails only when this loud: 20 dB over the silence, so that
// an encoder's pre-echo spilling into a silent window cannot fail it, while the sound a damaged
// MP3 lost (music at -19 dBFS and up) always does.
constexpr double kAudibleDb = -40.0;

double Decibels(double sumOfSquares, std::uint64_t frames) {
    const double meanSquare = sumOfSquares / static_cast<double>(frames);
    return meanSquare > 0 ? 10 * std::log10(meanSquare) : -1000.0;
}

void Fold(WindowSums& into, const WindowSums& from) {
    into.source += from.source;
    into.mp3 += from.mp3;
    into.product += from.product;
    into.frames += from.frames;
}

}  // namespace

void FitChannels(std::span<const float> frames, int from, int to, std::vector<float>& into) {
    const auto fromChannels = static_cast<std::size_t>(from);
    const auto toChannels = static_cast<std::size_t>(to);
    const std::size_t count = frames.size() / fromChannels;
    into.resize(count * toChannels);
    for (std::size_t i = 0; i < count; ++i) {
        float sum = 0;
        for (std::size_t c = 0; c < fromChannels; ++c) {
            sum += frames[i * fromChannels + c];
        }
        for (std::size_t c = 0; c < toChannels; ++c) {
            into[i * toChannels + c] =
                from == to ? frames[i * fromChannels + c] : sum / static_cast<float>(from);
        }
    }
}

bool WindowMatches(const WindowSums& sums) {
    if (sums.frames == 0) {
        return true;
    }
    const double source = Decibels(sums.source, sums.frames);
    const double mp3 = Decibels(sums.mp3, sums.frames);
    if (source < kSilentDb || mp3 < kSilentDb) {
        return std::max(source, mp3) < kAudibleDb;
    }
    return sums.product / std::sqrt(sums.source * sums.mp3) >= kLeastCorrelation;
}

SoundComparison::SoundComparison(int channels, std::size_t windowFrames)
    : channels_(static_cast<std::size_t>(channels)), windowFrames_(windowFrames) {}

void SoundComparison::AddSource(std::span<const float> samples) {
    source_.insert(source_.end(), samples.begin(), samples.end());
    Compare();
}

void SoundComparison::AddMp3(std::span<const float> samples) {
    mp3_.insert(mp3_.end(), samples.begin(), samples.end());
    Compare();
}

void SoundComparison::Compare() {
    const std::size_t frames = std::min(source_.size(), mp3_.size()) / channels_;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (windows_.empty() || windows_.back().front().frames == windowFrames_) {
            windows_.emplace_back(channels_);
        }
        std::vector<WindowSums>& window = windows_.back();
        for (std::size_t c = 0; c < channels_; ++c) {
            const double s = source_[frame * channels_ + c];
            const double m = mp3_[frame * channels_ + c];
            window[c].source += s * s;
            window[c].mp3 += m * m;
            window[c].product += s * m;
            ++window[c].frames;
        }
    }
    const auto used = static_cast<std::ptrdiff_t>(frames * channels_);
    source_.erase(source_.begin(), source_.begin() + used);
    mp3_.erase(mp3_.begin(), mp3_.begin() + used);
}

std::optional<std::size_t> SoundComparison::FirstMismatch() const {
    std::vector<std::vector<WindowSums>> windows = windows_;
    // A last window of less than half the length is judged with the one before it, so that no
    // window is too short for its correlation to say anything.
    if (windows.size() > 1 && windows.back().front().frames < windowFrames_ / 2) {
        for (std::size_t c = 0; c < channels_; ++c) {
            Fold(windows[windows.size() - 2][c], windows.back()[c]);
        }
        windows.pop_back();
    }
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (!std::all_of(windows[i].begin(), windows[i].end(), WindowMatches)) {
            return i;
        }
    }
    return std::nullopt;
}
