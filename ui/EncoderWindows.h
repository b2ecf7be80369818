#pragma once
// Gives every encoder run its own "LAME" window, shown in the run's show state, fed with the
// run's output and closed when the run ends; windows open at once are set off from each other
// so that none hides another entirely. A batch of several encoders at once gets one
// BatchWindow instead, for as long as the batch goes on or any of its encoders runs. The runs
// themselves are the launcher's, stopping a batch the conversion's.

#include <QObject>
#include <map>
#include <memory>

#include "BatchFiles.h"
#include "EncoderLauncher.h"

class BatchWindow;
class EncoderWindow;
class ProcessLauncher;

class EncoderWindows : public QObject {
    Q_OBJECT

  public:
    explicit EncoderWindows(ProcessLauncher& launcher, QObject* parent = nullptr);
    ~EncoderWindows() override;

    // Before a batch starts: with `jobs` of two or more its runs share one window.
    void BeginBatch(std::size_t jobs);
    // Shows in the run's window which file of its batch it encodes; a run without a window is
    // passed over.
    void ShowBatchPlace(RunId run, const BatchPlace& place);
    void FileFinished();
    // The batch launches nothing more; its window goes once its last encoder has ended.
    void EndBatch();

  signals:
    // The user asked the batch window to stop the batch.
    void StopAsked();
    // The part of the batch done, from 0 to 1, and the end of the batch window.
    void BatchProgress(double fraction);
    void BatchWindowClosed();

  private:
    void OpenWindow(RunId run, ShowState showState);
    void AddOutput(RunId run, const QByteArray& text);
    void CloseWindow(RunId run);
    int FreeSlot() const;
    void OpenBatchWindow(ShowState showState);
    // Once the batch is over and its last encoder has ended.
    void CloseBatchWindowIfDone();
    void CloseBatchWindow();

    struct ShownRun {
        std::unique_ptr<EncoderWindow> window;
        // Its place in the cascade; 0, a window opened while no other was, is left to the
        // window manager.
        int slot = 0;
    };

    ProcessLauncher& launcher_;
    std::map<RunId, ShownRun> windows_;
    std::size_t batchJobs_ = 1;
    bool batchGoesOn_ = false;
    // Deleted later, as it may be the sender of the call that closes it.
    BatchWindow* batchWindow_ = nullptr;
};
