#pragma once
// Starts encoder processes without a shell and tracks each one from launch until it has been
// reaped, keeping its outcome. Showing an encoder's output is left to whoever listens.

#include <sys/types.h>

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "EncoderLauncher.h"

class QSocketNotifier;

class ProcessLauncher : public QObject, public EncoderLauncher {
    Q_OBJECT

  public:
    explicit ProcessLauncher(QObject* parent = nullptr);
    // Never kills: an encoder still running finishes its file on its own.
    ~ProcessLauncher() override;

    RunId Launch(const LaunchRequest& request) override;
    bool EncoderRunning() override;
    RunOutcome Outcome(RunId run) override;
    // Asks the run's process group to end; the run then counts as failed.
    void Stop(RunId run);

  signals:
    void RunStarted(RunId run, ShowState showState);
    void RunOutput(RunId run, const QByteArray& text);
    void RunEnded(RunId run, bool succeeded);

  private:
    struct Run {
        pid_t pid = -1;
        int outputFd = -1;
        std::unique_ptr<QSocketNotifier> notifier;
        RunOutcome outcome = RunOutcome::Running;
    };

    void ReapEnded();
    void ReadOutput(RunId run);
    void CloseOutput(Run& run);

    std::map<RunId, Run> runs_;
    RunId nextRun_ = 1;
    // Reaps while anything runs, so an ended run is noticed even when nobody asks.
    QTimer reapTimer_;
};
