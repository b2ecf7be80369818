#pragma once
// Starts encoder processes without a shell and tracks each run from launch until the last
// process of its group has ended, keeping its outcome. The event loop reports each run's output
// and end; showing the output is left to whoever listens. A process that leaves the group (a
// new session of its own) is out of its reach.

#include <sys/types.h>

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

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

    // Ignores SIGPIPE in the whole program, so that the encoders inherit it.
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
    // grace; the run then counts as failed, even when its first process had exited with 0.
    void Stop(RunId run);
    void SetStopGrace(std::chrono::milliseconds grace) { stopGrace_ = grace; }

  signals:
    void RunStarted(RunId run, ShowState showState);
    // At most kOutputChunkBytes at a time.
    void RunOutput(RunId run, const QByteArray& text);
    void RunEnded(RunId run, bool succeeded);

  private:
    struct Run {
        pid_t pid = -1;  // the first process, which leads the group
        // Until the thread that starts it has reported; the run counts as running meanwhile.
        bool starting = false;
        bool stopWhenStarted = false;
        int exitFd = -1;
        int outputFd = -1;
        QSocketNotifier* exitNotifier = nullptr;
        QSocketNotifier* outputNotifier = nullptr;
        bool stopAsked = false;
        // Known once the first process has been reaped; the run goes on while its group lives.
        std::optional<RunOutcome> leaderOutcome;
        RunOutcome outcome = RunOutcome::Running;
    };

    // False only once the first process has been reaped and no process of the group lives.
    static bool GroupMayLive(const Run& run);
    void StartInBackground(RunId id, const LaunchRequest& request, int inputFd, int outputFd);
    // Back from the thread that started the run: `error` is the start's, 0 when it runs.
    void Started(RunId id, pid_t pid, int error);
    bool Watch(RunId id, Run& run);
    // As a run that ended at once, which is what the launch of a child whose exec failed was:
    // the listeners hear of its end as of any other.
    void EndUnstarted(RunId id, RunOutcome outcome);
    void Reap(RunId id);
    // Ends the run once its group has no live process left; true when it has ended.
    bool EndIfGroupEmpty(RunId id);
    void PollGroups();
    void End(RunId id);
    // Reads one chunk at most and returns its size.
    qsizetype ReadOutput(RunId id);
    void PauseOutput(RunId id);
    void Kill(RunId id);

    // Shared with the threads that start the runs; one that reports after the launcher has gone
    // reports to nobody, and kills its run if the launcher was asked to stop it.
    struct StartReports;
    std::shared_ptr<StartReports> reports_;
    std::map<RunId, Run> runs_;
    RunId nextRun_ = 1;
    std::chrono::milliseconds stopGrace_ = kStopGrace;
    // Runs on while the first process of a run has gone and the rest of its group has not.
    QTimer groupPoll_;
};
