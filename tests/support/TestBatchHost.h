#pragma once
// A window stand-in for engine tests: settings the test sets, the names of the sources whose
// erase-failure boxes it would have shown, answered at once (after running `whileBoxIsOpen`, if
// set), and what it was told of the batch's progress.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BatchHost.h"

class TestBatchHost : public BatchHost {
  public:
    CommandLine CurrentCommandLine() const override { return command; }
    bool ReplaceOriginalChecked() const override { return replaceOriginal; }
    int PriorityPosition() const override { return priority; }
    void ShowEraseFailure(const std::string& name) override {
        eraseFailures.push_back(name);
        if (whileBoxIsOpen) {
            whileBoxIsOpen();
        }
    }

    void EncoderLaunched(RunId run, const BatchPlace& place) override {
        launched.emplace_back(run, place);
    }
    void FileFinished(const FinishedFile& file) override { finishedFiles.push_back(file); }
    void BatchEnded(const std::vector<FinishedFile>& files) override {
        endedBatches.push_back(files);
    }

    CommandLine command = CommandLine::Command("lame", " -m s -h -v -V 0 -p");
    bool replaceOriginal = false;
    int priority = 4;
    std::vector<std::string> eraseFailures;
    std::function<void()> whileBoxIsOpen;
    std::vector<std::pair<RunId, BatchPlace>> launched;
    std::vector<FinishedFile> finishedFiles;
    std::vector<std::vector<FinishedFile>> endedBatches;
};
