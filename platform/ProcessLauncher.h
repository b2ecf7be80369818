#pragma once
// Starts encoder processes without a shell and tracks each one from launch until it has been
// reaped, keeping its outcome. The event loop reports each run's output and end; showing the
// output is left to whoever listens.

#include <sys/types.h>

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <map>

#include "EncoderLauncher.h"

class QSocketNotifier;

// Not QProcess: its destructor kills the child, and an encoder must outlive the window that
// started it, finishing its file when the window is closed mid-batch.
class ProcessLauncher : public QObject, public EncoderLauncher {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kStopGrace{3000};
    // The most output one wake-up reads: a flooding encoder must not starve the window.
    static constexpr qsizetype kOutputChunkBytes = 64 * 1024;

    explicit ProcessLauncher(QObject* parent = nullptr);
    // Never kills a run that nobody asked to stop: it finishes its file on its own.
    ~ProcessLauncher() override;

    // A parent may pass SIGCHLD on as ignored; the kernel then reaps every ended child at once
    // and no run's exit status can be read. The program calls this at start.
    static void RestoreChildSignal();

    RunId Launch(const LaunchRequest& request) override;
    bool EncoderRunning() const override;
    RunOutcome Outcome(RunId run) const override;
    // Asks the run's process group to end and kills it if the run has not ended after the stop
    // grace; the run then counts as failed.
    void Stop(RunId run);
    void SetStopGrace(std::chrono::milliseconds grace) { stopGrace_ = grace; }

  signals:
    void RunStarted(RunId run, ShowState showState);
    // At most kOutputChunkBytes at a time.
    void RunOutput(RunId run, const QByteArray& text);
    void RunEnded(RunId run, bool succeeded);

  private:
    struct Run {
        pid_t pid = -1;
        int exitFd = -1;
        int outputFd = -1;
        QSocketNotifier* exitNotifier = nullptr;
        QSocketNotifier* outputNotifier = nullptr;
        bool stopAsked = false;
        RunOutcome outcome = RunOutcome::Running;
    };

    bool Watch(RunId id, Run& run, int outputFd);
    void Reap(RunId id);
    // Reads one chunk at most and returns its size.
    qsizetype ReadOutput(RunId id);
    void PauseOutput(RunId id);
    void Kill(RunId id);

    std::map<RunId, Run> runs_;
    RunId nextRun_ = 1;
    std::chrono::milliseconds stopGrace_ = kStopGrace;
};
