#pragma once
// Runs one input pattern as encoder runs, one step per 100 ms tick: one file at a time after a
// pause of ticks, its verdict in before the next launch; or several encoders at once, each as
// soon as one of them ends, their read-backs beside them. Owns the batch state; the window, the
// launcher, the judge and the file services are borrowed.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "BatchHost.h"
#include "EncoderLauncher.h"
#include "FileResult.h"
#include "InFlightFiles.h"
#include "LfnFindData.h"
#include "LfnServices.h"
#include "OutputJudge.h"

struct BatchState {
    bool Converting = false;
    // Ticks without a running encoder since the last launch; starts at 1 at program start.
    std::uint8_t WaitTicks = 1;
    std::string LastName;
    std::string InputDir;
    TLfnFindData FindData;
    // How the file finished last was dealt with; none before the first.
    std::optional<FileResult> LastResult;
};

class BatchEngine {
  public:
    static constexpr unsigned kSearchAttributes = 0x3F;

    BatchEngine(LfnServices& services, EncoderLauncher& launcher, OutputJudge& judge,
                BatchHost& host);

    // How many encoders the next batch may run at once, and as many read-backs beside them; 1
    // (the least) keeps to the ticks.
    void SetJobs(std::size_t jobs) { jobs_ = jobs; }
    std::size_t Jobs() const { return jobs_; }

    void BeginBatch(const std::string& inputText);
    // On each tick.
    void BatchStep();
    // A run ended or a verdict arrived: with several jobs the batch steps at once, so that
    // short files do not wait for the next tick; one at a time keeps to its ticks.
    void RunOrVerdictEnded();
    // The window is closing: the files in flight are left as the encoder leaves them.
    void StopBatch();
    // The user interrupted the batch: nothing more is launched, renamed or deleted. Each file
    // in flight ends as Stopped once its run has ended (stopping the runs is the caller's), and
    // the batch then ends with the files finished so far.
    void Interrupt();

    const BatchState& State() const { return state_; }

  private:
    void StepOneAtATime();
    void StepInParallel();
    void EndBatch();

    void LaunchCurrentMatch();
    std::optional<FileResult> Launch(InFlightFile& file);
    void TakeUpEndedRuns();
    void TakeUpEnd(InFlightFile& file);
    // Sends outputs that wait to be judged, in the batch's order, while fewer read-backs run
    // than there are jobs.
    void JudgeAwaiting();
    // Judges and finishes until no file is left whose verdict is in.
    void SettleInFlight();
    // Finishes every file whose verdict is in, each once; true when it finished any.
    bool FinishReady();
    bool Ready(const InFlightFile& file) const;
    void Finish(InFlightFile& file);
    FileResult FinishFile(InFlightFile& file);
    bool SourceUnchanged(const InFlightFile& file) const;
    FileResult RemoveSource(const InFlightFile& file);
    void DropInFlight();

    LfnServices& services_;
    EncoderLauncher& launcher_;
    OutputJudge& judge_;
    BatchHost& host_;
    BatchState state_;
    std::size_t jobs_ = 1;
    // The outcome of this engine's own search, apart from the shared flag other callers reset.
    bool searchExhausted_ = true;
    bool interrupted_ = false;
    InFlightFiles inFlight_;
    // Every file of the current batch finished so far, by its place in the batch.
    std::map<std::size_t, FinishedFile> finished_;
    bool inStep_ = false;
};
