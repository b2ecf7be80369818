#pragma once
// Brings a stream of interleaved float samples from one rate to another with libsoxr, which also
// takes off whatever lies above the new rate's band. What the stream is compared with is left
// to the caller.

#include <span>
#include <vector>

struct soxr;

class RateChange {
  public:
    // At the same rate the samples pass unchanged.
    RateChange(double fromRate, double toRate, int channels);
    ~RateChange();
    RateChange(const RateChange&) = delete;
    RateChange& operator=(const RateChange&) = delete;

    bool IsReady() const { return same_ || resampler_ != nullptr; }
    // The frames of output that `samples` complete; valid until the next call.
    std::span<const float> Push(std::span<const float> samples);
    // After the last samples: the output still held back by the filter.
    std::span<const float> Drain();

  private:
    std::span<const float> Process(const float* samples, std::size_t frames);

    bool same_;
    std::size_t channels_;
    double ratio_;
    soxr* resampler_ = nullptr;
    std::vector<float> output_;
};
