#pragma once
// Puts the source's sound and the decoded MP3's on the same footing (the MP3's channels, one
// rate, the MP3's band) and compares them window by window. The source is read along as the
// MP3's samples come, once, its levels taken on the way; where the two are aligned is the
// caller's to say, by what it hands in.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "Mp3Decoding.h"
#include "RateChange.h"
#include "SoundComparison.h"
#include "SourceSound.h"

class SameFooting {
  public:
    // Nothing when a rate cannot be changed.
    static std::unique_ptr<SameFooting> Open(std::unique_ptr<SourceSamples> source,
                                             const Mp3Layout& layout);

    // The MP3's samples, from the first that stands for the source's first.
    void AddMp3(std::span<const float> samples);

    struct Outcome {
        bool sourceRead = true;  // false when the source's bytes ended early, or when stopped
        std::optional<std::uint32_t> differsFrom;  // the first failing window's second
        SourceSound sound;                         // with its levels
    };
    // Reads the rest of the source.
    Outcome Finish(const std::stop_token& stop);

    // The rate both are compared at: twice the band that is compared.
    static double ComparedRate(const Mp3Layout& layout);

  private:
    SameFooting(std::unique_ptr<SourceSamples> source, const Mp3Layout& layout, double rate);
    bool ReadSource(bool compared);

    std::unique_ptr<SourceSamples> source_;
    int channels_;
    RateChange sourceRate_;
    RateChange mp3Rate_;
    SoundComparison comparison_;
    SourceLevels levels_;
    std::vector<float> fitted_;
    bool sourceEnded_ = false;
    bool sourceRead_ = true;
};
