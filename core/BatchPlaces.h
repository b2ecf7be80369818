#pragma once
// The files of a batch in flight, at most a set number, in the order they were handed on: each
// with its run, what its source was at launch and how far its end has come. Launching and
// finishing them is left to the engine.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "BatchHost.h"
#include "EncoderLauncher.h"
#include "FileResult.h"
#include "OutputVerifier.h"
#include "SourceIdentity.h"

struct InFlightFile {
    BatchPlace place;
    RunId run = kNoRun;
    std::optional<SourceIdentity> source;
    // The encoder location it was handed to, for the summary when that could not be started.
    std::string encoder;
    // The run's end has been seen and acted on: its empty output removed or its output sent to
    // be judged.
    bool endTakenUp = false;
    VerificationId verification = kNoVerification;
    // Known without waiting for a verdict: the file was never launched, or its run failed.
    std::optional<FileResult> settled;
    // Where the verdict found the sound to differ, for the summary.
    std::uint32_t differsFrom = 0;
    // The output's file system had no room left when the run ended.
    bool noRoom = false;
};

class BatchPlaces {
  public:
    // Empties every place and sets how many there are (at least one).
    void Reset(std::size_t count);

    std::size_t Count() const { return count_; }
    bool Free() const { return files_.size() < count_; }
    bool Empty() const { return files_.empty(); }
    std::size_t InFlight() const { return files_.size(); }

    // Only while a place is free.
    void Add(InFlightFile file);
    InFlightFile& operator[](std::size_t index) { return files_[index]; }
    // Frees the place, so that the file can be finished while no place holds it any more.
    InFlightFile Take(std::size_t index);

  private:
    std::size_t count_ = 1;
    std::vector<InFlightFile> files_;
};
