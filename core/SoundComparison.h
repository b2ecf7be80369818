#pragma once
// Compares two aligned streams of interleaved samples, the source's and the MP3's, already at one
// rate, in one band and with one channel layout, in windows of a fixed length: each channel of
// each window must follow the other stream's. Bringing the streams to that footing is left to
// the caller. Where the two were aligned at the start, a frame lost or doubled anywhere shifts
// everything after it and no later window follows: that holds the alignment all through.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Brings interleaved frames of `from` channels to `to`: a mono output carries the channels'
// average (the encoder's mix-down), a stereo one of a mono source that channel twice.
void FitChannels(std::span<const float> frames, int from, int to, std::vector<float>& into);

// What one window of one channel adds up to.
struct WindowSums {
    double source = 0;   // sum of squares
    double mp3 = 0;      // sum of squares
    double product = 0;  // sum of the products of the two
    std::uint64_t frames = 0;
};

// Whether the MP3's window follows the source's: both silent, or the one with sound too quiet
// for the other's silence to mean anything, or the two correlated closely enough.
bool WindowMatches(const WindowSums& sums);

class SoundComparison {
  public:
    SoundComparison(int channels, std::size_t windowFrames);

    // Either stream may run ahead; frames are compared as soon as both have them.
    void AddSource(std::span<const float> samples);
    void AddMp3(std::span<const float> samples);
    // Frames given of one stream and not yet of the other.
    std::size_t SourceAhead() const { return source_.size() / channels_; }
    std::size_t Mp3Ahead() const { return mp3_.size() / channels_; }

    // The first window, counted from 0, where a channel does not match; nothing when every window
    // matches. Frames that only one stream has are left out: their count is the length rule's.
    std::optional<std::size_t> FirstMismatch() const;

  private:
    void Pair(std::span<const float> samples, std::vector<float>& waitingOwn,
              std::vector<float>& waitingOther, bool isSource);
    void Compare(std::span<const float> source, std::span<const float> mp3);

    std::size_t channels_;
    std::size_t windowFrames_;
    std::vector<float> source_;                     // frames waiting for the MP3's
    std::vector<float> mp3_;                        // frames waiting for the source's
    std::vector<std::vector<WindowSums>> windows_;  // per window, per channel
};
