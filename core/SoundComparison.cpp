#include "SoundComparison.h"

#include <algorithm>
#include <cmath>

namespace {

// Calibrated on the real encoder (lame 3.100) over the read-back's option rows (8 to 320 kbps,
// VBR 0 to 9, mono, joint, resampled) and six kinds of sound. The worst honest window
// correlates at 0.81 (pink noise at 8 kbps, resampled to 11 kHz), the next worst at 0.86. Of a
// misbehaving encoder's damages, noise, the sound backwards, higher or faster stay below 0.05, a
// window half silenced at 0.27, and a mono MP3 of one of two unrelated channels (the other
// dropped or zeroed) follows their average at 1/sqrt(2), 0.70 measured. The bound lies between:
// 0.06 below the worst honest window, 0.05 above that mono MP3.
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

// Adds `count` frames of one channel, every `stride`-th sample from the first.
void Add(WindowSums& sums, std::span<const float> source, std::span<const float> mp3,
         std::size_t count, std::size_t stride) {
    double s2 = 0;
    double m2 = 0;
    double sm = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s = source[i * stride];
        const double m = mp3[i * stride];
        s2 += s * s;
        m2 += m * m;
        sm += s * m;
    }
    sums.source += s2;
    sums.mp3 += m2;
    sums.product += sm;
    sums.frames += count;
}

}  // namespace

void FitChannels(std::span<const float> frames, int from, int to, std::vector<float>& into) {
    const auto fromChannels = static_cast<std::size_t>(from);
    const auto toChannels = static_cast<std::size_t>(to);
    const std::size_t count = frames.size() / fromChannels;
    into.resize(count * toChannels);
    if (from == to) {
        std::copy(frames.begin(), frames.end(), into.begin());
        return;
    }
    const float share = 1.0f / static_cast<float>(from);
    for (std::size_t i = 0; i < count; ++i) {
        float sum = 0;
        for (std::size_t c = 0; c < fromChannels; ++c) {
            sum += frames[i * fromChannels + c];
        }
        std::fill_n(into.begin() + static_cast<std::ptrdiff_t>(i * toChannels), toChannels,
                    sum * share);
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
    Pair(samples, source_, mp3_, true);
}

void SoundComparison::AddMp3(std::span<const float> samples) {
    Pair(samples, mp3_, source_, false);
}

// At most one stream has frames waiting at any time: new samples are compared with the other
// stream's waiting frames at once, and only what is left over waits.
void SoundComparison::Pair(std::span<const float> samples, std::vector<float>& waitingOwn,
                           std::vector<float>& waitingOther, bool isSource) {
    if (!waitingOwn.empty() || waitingOther.empty()) {
        waitingOwn.insert(waitingOwn.end(), samples.begin(), samples.end());
        return;
    }
    const std::size_t count = std::min(samples.size(), waitingOther.size());
    const auto own = samples.first(count);
    const auto other = std::span<const float>(waitingOther).first(count);
    Compare(isSource ? own : other, isSource ? other : own);
    waitingOther.erase(waitingOther.begin(),
                       waitingOther.begin() + static_cast<std::ptrdiff_t>(count));
    waitingOwn.assign(samples.begin() + static_cast<std::ptrdiff_t>(count), samples.end());
}

void SoundComparison::Compare(std::span<const float> source, std::span<const float> mp3) {
    const std::size_t frames = source.size() / channels_;
    for (std::size_t frame = 0; frame < frames;) {
        if (windows_.empty() || windows_.back().front().frames == windowFrames_) {
            windows_.emplace_back(channels_);
        }
        std::vector<WindowSums>& window = windows_.back();
        const std::size_t count = std::min(frames - frame, windowFrames_ - window.front().frames);
        for (std::size_t c = 0; c < channels_; ++c) {
            Add(window[c], source.subspan(frame * channels_ + c),
                mp3.subspan(frame * channels_ + c), count, channels_);
        }
        frame += count;
    }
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
