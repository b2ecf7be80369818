#pragma once
// The files of a batch in flight, in the order they were handed on: each with its run, what its
// source was at launch and how far its end has come. A file holds one of a set number of jobs
// until its run has ended and its read-back has begun. Launching, judging and finishing them is
// left to the engine.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "BatchFiles.h"
#include "EncoderLauncher.h"
#include "FileResult.h"
#include "OutputJudge.h"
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
    JudgementId judgement = kNoJudgement;
    // Known without waiting for a verdict: the file was never launched, or its run failed.
    std::optional<FileResult> settled;
    // Where the verdict found the sound to differ, for the summary.
    std::uint32_t differsFrom = 0;
    // The output's file system had no room left when the run ended.
    bool noRoom = false;

    // Its run has ended well and its output waits to be judged.
    bool AwaitsJudgement() const { return endTakenUp && !settled && judgement == kNoJudgement; }
    // Its run goes on, or its output waits to be judged: a fast encoder cannot leave more
    // outputs unjudged than there are jobs.
    bool HoldsJob() const { return !endTakenUp || AwaitsJudgement(); }
};

class InFlightFiles {
  public:
    // Empties the set and sets how many jobs its files may hold (at least one).
    void Reset(std::size_t jobs);

    std::size_t Jobs() const { return jobs_; }
    // Fewer files hold a job than there are jobs.
    bool HasRoom() const;
    // Files whose read-back runs or whose verdict is in but not yet taken.
    std::size_t Judged() const;
    bool Empty() const { return files_.empty(); }
    std::size_t InFlight() const { return files_.size(); }

    // Only while it has room.
    void Add(InFlightFile file);
    InFlightFile& operator[](std::size_t index) { return files_[index]; }
    // Takes the file out, so that it can be finished while the set no longer holds it.
    InFlightFile Take(std::size_t index);

  private:
    std::size_t jobs_ = 1;
    std::vector<InFlightFile> files_;
};
