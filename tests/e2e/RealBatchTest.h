#pragma once
// Fixture for whole conversions: the engine on the real launcher and the real encoder in a temp
// folder, ticked every 100 ms as in the program, or as fast as the test likes.

#include <gtest/gtest.h>
#include <QTimer>

#include "BatchEngine.h"
#include "ProcessLauncher.h"
#include "ReadBackJudge.h"
#include "TempDir.h"
#include "TestBatchHost.h"

class RealBatchTest : public testing::Test {
  protected:
    static constexpr int kToneMs = 400;
    static constexpr int kSampleRate = 44100;

    RealBatchTest();

    std::string AddWav(const std::string& name, int milliseconds = kToneMs);
    // Runs a batch on the 100 ms timer until it has ended and no encoder runs.
    void RunBatch(const std::string& input);
    // The same with ticks as fast as the encoder allows, for batches of many files.
    void RunBatchFast(const std::string& input);
    // Checks that `path` is an MP3 that decodes to `milliseconds` of audio, within one frame.
    void ExpectValidMp3(const std::string& path, int milliseconds = kToneMs);

    TempDir dir_;
    TempDir scratch_;
    LfnServices services_;
    ProcessLauncher launcher_;
    ReadBackJudge judge_;
    TestBatchHost host_;
    BatchEngine engine_{services_, launcher_, judge_, host_};
    QTimer tick_;

  private:
    bool BatchDone() { return !engine_.State().Converting && !launcher_.EncoderRunning(); }
};
