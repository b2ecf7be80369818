#include "RateChange.h"

#include <soxr.h>

#include <cmath>

namespace {

// Room for what the filter may hand out beyond the exact ratio.
constexpr std::size_t kSpareFrames = 256;

}  // namespace

RateChange::RateChange(double fromRate, double toRate, int channels)
    : same_(fromRate == toRate),
      channels_(static_cast<std::size_t>(channels)),
      ratio_(toRate / fromRate) {
    if (same_) {
        return;
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    // Medium quality: its 16-bit precision lies far below what the comparison can tell, at a
    // fraction of the cost of the higher ones.
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    soxr_error_t error = nullptr;
    resampler_ = soxr_create(fromRate, toRate, static_cast<unsigned>(channels), &error, &io,
                             &quality, nullptr);
    if (error) {
        soxr_delete(resampler_);
        resampler_ = nullptr;
    }
}

RateChange::~RateChange() {
    soxr_delete(resampler_);
}

std::span<const float> RateChange::Push(std::span<const float> samples) {
    if (same_) {
        return samples;
    }
    return Process(samples.data(), samples.size() / channels_);
}

std::span<const float> RateChange::Drain() {
    if (same_) {
        return {};
    }
    return Process(nullptr, 0);
}

// Null samples tell soxr the input has ended; it then hands out what it holds, over as many
// calls as its output takes.
std::span<const float> RateChange::Process(const float* samples, std::size_t frames) {
    const auto room =
        static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * ratio_)) + kSpareFrames;
    output_.clear();
    std::size_t taken = 0;
    for (;;) {
        const std::size_t at = output_.size();
        output_.resize(at + room * channels_);
        std::size_t done = 0;
        std::size_t used = 0;
        const soxr_error_t error =
            soxr_process(resampler_, samples ? samples + taken * channels_ : nullptr,
                         frames - taken, &used, output_.data() + at, room, &done);
        taken += used;
        output_.resize(at + done * channels_);
        if (error || (samples ? taken == frames && done < room : done == 0)) {
            break;
        }
    }
    return output_;
}
