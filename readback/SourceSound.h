#pragma once
// Reads back, with libsndfile, the sound that a WAV or AIFF file's bytes hold: as far as the bytes
// go rather than as far as the header claims, where its samples have a fixed size; through
// libsndfile's own decoding where they do not (ADPCM, GSM). What the figures mean for an output
// is left to the caller.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct SourceSound {
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t frames = 0;        // sample frames in the file's bytes
    std::uint64_t headerFrames = 0;  // what its header claims
    double meanSquare = 0;           // over every sample of every channel, full scale 1
    double mixMeanSquare = 0;        // of the channels' average, which a mono output carries
    // Its sample rate is one no recorder makes, or its sound starts past its chunk: what the
    // encoder makes of it says nothing of the sound the bytes hold.
    bool headerDamaged = false;
};

// A source's samples, block by block, as floats of full scale 1, interleaved.
class SourceSamples {
  public:
    // Nothing when the path is no regular file or holds no sound that libsndfile reads.
    static std::unique_ptr<SourceSamples> Open(const std::string& path);
    virtual ~SourceSamples() = default;

    // The figures of the header and the bytes; the levels are left at 0.
    const SourceSound& Sound() const { return sound_; }
    // The next block; empty past the last frame; nothing when the bytes end before it.
    virtual std::optional<std::span<const float>> Next() = 0;

  protected:
    SourceSound sound_;
};

// Sums a source's blocks, as they are read for whatever else, into its two levels.
class SourceLevels {
  public:
    void Add(std::span<const float> block, int channels);
    // Sets the levels of `sound`, whose every frame was added.
    void Fill(SourceSound& sound) const;

  private:
    double sum_ = 0;
    double mixSum_ = 0;
    std::vector<float> mix_;
};
