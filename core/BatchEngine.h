#pragma once
// Runs one input pattern as a sequence of encoder runs, one file at a time, advanced by one
// step per 100 ms tick. Owns the batch state; the window, the launcher and the file services
// are borrowed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BatchHost.h"
#include "EncoderLauncher.h"
#include "FileResult.h"
#include "LfnFindData.h"
#include "LfnServices.h"
#include "SourceIdentity.h"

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

    BatchEngine(LfnServices& services, EncoderLauncher& launcher, BatchHost& host);

    void BeginBatch(const std::string& inputText);
    void BatchStep();
    // The window is closing: the file launched last is left as the encoder leaves it.
    void StopBatch() { state_.Converting = false; }

    const BatchState& State() const { return state_; }

  private:
    // The file handed on last: its run, or how it was settled without one.
    struct Launched {
        RunId run = kNoRun;
        std::optional<FileResult> settled;
        std::optional<SourceIdentity> source;
        std::string encoder;
    };

    void Act();
    void LaunchCurrentMatch();
    void Finish(const std::string& name);
    FileResult FinishFile(const std::string& name);
    FileResult RemoveSource(const std::string& name);

    LfnServices& services_;
    EncoderLauncher& launcher_;
    BatchHost& host_;
    BatchState state_;
    // The outcome of this engine's own search, apart from the shared flag other callers reset.
    bool searchExhausted_ = true;
    Launched launched_;
    // Every file of the current batch finished so far.
    std::vector<FinishedFile> finished_;
    bool inStep_ = false;
};
