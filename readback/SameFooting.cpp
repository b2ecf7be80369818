#include "SameFooting.h"

#include <algorithm>
#include <cmath>

namespace {

// The encoder's lowpass starts to take sound off a little below the frequency it records, so
// only the band below this share of it is compared.
constexpr double kShareOfLowpass = 0.9;
// Without a tag the lowpass is not known; the encoder's lowest, at 8 kbps, lies near a quarter
// of the rate, and the low bitrates are where outputs go without a tag.
constexpr double kUntaggedShareOfRate = 0.25;

}  // namespace

double SameFooting::ComparedRate(const Mp3Layout& layout) {
    const double band = layout.lowpassHz > 0
                            ? std::min(kShareOfLowpass * layout.lowpassHz, layout.sampleRate / 2.0)
                            : kUntaggedShareOfRate * layout.sampleRate;
    // A whole fraction of the MP3's rate that still holds the band, which soxr reaches in halving
    // steps at a fraction of the cost of any other ratio. Where only the rate itself does (from
    // 80 kbps at 44.1 kHz), the two are compared whole, unfiltered: what the lowpass took off the
    // source then lies in the top 45 % of the frequencies at most, where even pink noise has
    // less than a tenth of its power, and filtering every sample of the common case is spared.
    const double step = std::max(1.0, std::floor(layout.sampleRate / (2 * band)));
    return layout.sampleRate / step;
}

std::unique_ptr<SameFooting> SameFooting::Open(std::unique_ptr<SourceSamples> source,
                                               const Mp3Layout& layout) {
    std::unique_ptr<SameFooting> footing(
        new SameFooting(std::move(source), layout, ComparedRate(layout)));
    if (!footing->sourceRate_.IsReady() || !footing->mp3Rate_.IsReady()) {
        return nullptr;
    }
    return footing;
}

// Windows of one second at the compared rate.
SameFooting::SameFooting(std::unique_ptr<SourceSamples> source, const Mp3Layout& layout,
                         double rate)
    : source_(std::move(source)),
      channels_(layout.channels),
      sourceRate_(source_->Sound().sampleRate, rate, layout.channels),
      mp3Rate_(layout.sampleRate, rate, layout.channels),
      comparison_(layout.channels, static_cast<std::size_t>(rate)) {}

void SameFooting::AddMp3(std::span<const float> samples) {
    // Past the source's end the MP3 has nothing to be compared with, so none of it is kept: its
    // excess is the length rule's to judge, however large.
    if (sourceEnded_ && comparison_.SourceAhead() == 0) {
        return;
    }
    comparison_.AddMp3(mp3Rate_.Push(samples));
    while (comparison_.Mp3Ahead() > 0 && ReadSource(true)) {
    }
}

// One more block of the source, brought to the MP3's footing unless it is read only for its
// level; false once it has ended.
bool SameFooting::ReadSource(bool compared) {
    if (sourceEnded_) {
        return false;
    }
    const auto block = source_->Next();
    if (!block || block->empty()) {
        sourceRead_ = block.has_value();
        sourceEnded_ = true;
        comparison_.AddSource(sourceRate_.Drain());
        return false;
    }
    levels_.Add(*block, source_->Sound().channels);
    if (!compared) {
        return true;
    }
    if (source_->Sound().channels == channels_) {
        comparison_.AddSource(sourceRate_.Push(*block));
        return true;
    }
    FitChannels(*block, source_->Sound().channels, channels_, fitted_);
    comparison_.AddSource(sourceRate_.Push(fitted_));
    return true;
}

SameFooting::Outcome SameFooting::Finish(const std::stop_token& stop) {
    if (!sourceEnded_ || comparison_.SourceAhead() > 0) {
        comparison_.AddMp3(mp3Rate_.Drain());
    }
    while (comparison_.Mp3Ahead() > 0 && ReadSource(true)) {
    }
    // What lies past the MP3's end counts only for the level; the length rule judges its extent.
    while (!stop.stop_requested() && ReadSource(false)) {
    }
    Outcome outcome{.sourceRead = sourceRead_ && sourceEnded_,
                    .differsFrom = std::nullopt,
                    .sound = source_->Sound()};
    levels_.Fill(outcome.sound);
    if (const auto window = comparison_.FirstMismatch()) {
        outcome.differsFrom = static_cast<std::uint32_t>(*window);
    }
    return outcome;
}
