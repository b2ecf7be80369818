#include "ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <vector>

namespace {

// After each read the output rests this long, as long as the window waits between repaints. An
// encoder's progress needs far less than a chunk per pause; one that floods blocks on its full
// pipe instead of taking the front end's time.
constexpr std::chrono::milliseconds kOutputPause{100};
// What an ended run may still have in its pipe: as much as the largest pipe an unprivileged
// program can ask for. A child it left behind may write on, so the rest is not waited for.
constexpr int kTailChunks = 16;

std::vector<char*> ArgumentVector(const LaunchRequest& request) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(request.program.c_str()));
    for (const std::string& argument : request.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// Runs in the forked child, so it calls only what is safe between fork and exec.
[[noreturn]] void ExecEncoder(char* const* argv, int niceness, int inputFd, int outputFd) {
    // Its own session: closing the front end or its terminal must not stop the encoder.
    setsid();
    setpriority(PRIO_PROCESS, 0, niceness);
    // A closed output stream must not kill the encoder when the front end has gone.
    signal(SIGPIPE, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    dup2(inputFd, STDIN_FILENO);
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    // Nothing else of the front end (its instance socket, its bus) may live on in the encoder.
    close_range(3, ~0U, 0);
    execvp(argv[0], argv);
    _exit(127);
}

// By its number, as glibc's declaration of it cannot be used from C++ on Debian 12.
int OpenPidFd(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// The process itself as well as its group: just after the launch it may not lead one yet.
void SignalRun(pid_t pid, int signal) {
    kill(-pid, signal);
    kill(pid, signal);
}

// Notifiers go later, since one may be the sender of the signal being handled.
void Unwatch(QSocketNotifier*& notifier, int& fd) {
    if (notifier != nullptr) {
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
    }
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

}  // namespace

ProcessLauncher::ProcessLauncher(QObject* parent) : QObject(parent) {}

ProcessLauncher::~ProcessLauncher() {
    for (auto& [id, run] : runs_) {
        // Nobody is left to kill a run that ignores the request to stop once the grace is over.
        if (run.outcome == RunOutcome::Running && run.stopAsked) {
            SignalRun(run.pid, SIGKILL);
        }
        Unwatch(run.outputNotifier, run.outputFd);
        Unwatch(run.exitNotifier, run.exitFd);
    }
}

void ProcessLauncher::RestoreChildSignal() {
    signal(SIGCHLD, SIG_DFL);
}

RunId ProcessLauncher::Launch(const LaunchRequest& request) {
    const RunId id = nextRun_++;
    Run& run = runs_[id];
    run.outcome = RunOutcome::Failed;
    int pipeFds[2];
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (request.program.empty() || nullFd < 0 || pipe2(pipeFds, O_CLOEXEC) != 0) {
        if (nullFd >= 0) {
            close(nullFd);
        }
        return id;
    }
    std::vector<char*> argv = ArgumentVector(request);
    run.pid = fork();
    if (run.pid == 0) {
        ExecEncoder(argv.data(), request.niceness, nullFd, pipeFds[1]);
    }
    close(nullFd);
    close(pipeFds[1]);
    if (run.pid < 0 || !Watch(id, run, pipeFds[0])) {
        close(pipeFds[0]);
        return id;
    }
    run.outcome = RunOutcome::Running;
    emit RunStarted(id, request.showState);
    return id;
}

bool ProcessLauncher::Watch(RunId id, Run& run, int outputFd) {
    run.exitFd = OpenPidFd(run.pid);
    if (run.exitFd < 0) {
        // A run whose end could not be seen would block every later batch; it must not go on.
        SignalRun(run.pid, SIGKILL);
        return false;
    }
    run.exitNotifier = new QSocketNotifier(run.exitFd, QSocketNotifier::Read, this);
    connect(run.exitNotifier, &QSocketNotifier::activated, this, [this, id] { Reap(id); });
    run.outputFd = outputFd;
    fcntl(run.outputFd, F_SETFL, O_NONBLOCK);
    run.outputNotifier = new QSocketNotifier(run.outputFd, QSocketNotifier::Read, this);
    connect(run.outputNotifier, &QSocketNotifier::activated, this, [this, id] { ReadOutput(id); });
    return true;
}

bool ProcessLauncher::EncoderRunning() const {
    for (const auto& [id, run] : runs_) {
        if (run.outcome == RunOutcome::Running) {
            return true;
        }
    }
    return false;
}

RunOutcome ProcessLauncher::Outcome(RunId run) const {
    const auto found = runs_.find(run);
    return found == runs_.end() ? RunOutcome::Failed : found->second.outcome;
}

void ProcessLauncher::Stop(RunId id) {
    const auto found = runs_.find(id);
    if (found == runs_.end() || found->second.outcome != RunOutcome::Running ||
        found->second.stopAsked) {
        return;
    }
    Run& run = found->second;
    run.stopAsked = true;
    SignalRun(run.pid, SIGTERM);
    // Tied to the exit notifier, so a run reaped in the meantime is never signalled again.
    QTimer::singleShot(stopGrace_, run.exitNotifier, [this, id] { Kill(id); });
}

void ProcessLauncher::Kill(RunId id) {
    Run& run = runs_.at(id);
    if (run.outcome == RunOutcome::Running) {
        SignalRun(run.pid, SIGKILL);
    }
}

void ProcessLauncher::Reap(RunId id) {
    Run& run = runs_.at(id);
    siginfo_t info{};
    const int result = waitid(P_PIDFD, static_cast<id_t>(run.exitFd), &info, WEXITED | WNOHANG);
    if (result == 0 && info.si_pid == 0) {
        return;
    }
    // ECHILD: the kernel reaped it already, as under an ignored SIGCHLD; its status is lost.
    const bool succeeded = result == 0 && info.si_code == CLD_EXITED && info.si_status == 0;
    for (int chunk = 0; chunk < kTailChunks && ReadOutput(id) == kOutputChunkBytes; ++chunk) {
    }
    Unwatch(run.outputNotifier, run.outputFd);
    Unwatch(run.exitNotifier, run.exitFd);
    run.outcome = succeeded ? RunOutcome::Succeeded : RunOutcome::Failed;
    emit RunEnded(id, succeeded);
}

qsizetype ProcessLauncher::ReadOutput(RunId id) {
    Run& run = runs_.at(id);
    if (run.outputFd < 0) {
        return 0;
    }
    QByteArray text(kOutputChunkBytes, Qt::Uninitialized);
    qsizetype filled = 0;
    ssize_t count = 0;
    while (filled < text.size() &&
           (count = read(run.outputFd, text.data() + filled,
                         static_cast<std::size_t>(text.size() - filled))) > 0) {
        filled += count;
    }
    text.truncate(filled);
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) {
        Unwatch(run.outputNotifier, run.outputFd);
    } else if (filled > 0) {
        PauseOutput(id);
    }
    if (!text.isEmpty()) {
        emit RunOutput(id, text);
    }
    return filled;
}

void ProcessLauncher::PauseOutput(RunId id) {
    QSocketNotifier* notifier = runs_.at(id).outputNotifier;
    notifier->setEnabled(false);
    // A notifier already let go waits for its deletion; its descriptor is closed.
    QTimer::singleShot(kOutputPause, notifier, [this, id, notifier] {
        if (runs_.at(id).outputNotifier == notifier) {
            notifier->setEnabled(true);
        }
    });
}
