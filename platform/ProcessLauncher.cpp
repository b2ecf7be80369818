#include "ProcessLauncher.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// After each read the output rests this long, as long as the window waits between repaints. An
// encoder's progress needs far less than a chunk per pause; one that floods blocks on its full
// pipe instead of taking the front end's time.
constexpr std::chrono::milliseconds kOutputPause{100};
// What an ended run may still have in its pipe: as much as the largest pipe an unprivileged
// program can ask for. A process that left the group may write on, so the rest is not waited
// for.
constexpr int kTailChunks = 16;
// How often a group whose first process has ended is looked at again; far below the engine's
// grace of nine ticks.
constexpr std::chrono::milliseconds kGroupPoll{50};
// The descriptor that carries a failed exec's error to the front end in the child.
constexpr int kStartReportFd = 3;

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
[[noreturn]] void ExecEncoder(char* const* argv, int niceness, int inputFd, int outputFd,
                              int startFd) {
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
    // Closed by a successful exec, so the front end finds the error there only when the program
    // could not be started, not when it ran and ended with 127 itself.
    dup2(startFd, kStartReportFd);
    fcntl(kStartReportFd, F_SETFD, FD_CLOEXEC);
    // Nothing else of the front end (its instance socket, its bus) may live on in the encoder.
    close_range(kStartReportFd + 1, ~0U, 0);
    execvp(argv[0], argv);
    const int error = errno;
    // Should even this fail, the missing report reads as a run that failed.
    [[maybe_unused]] const ssize_t reported = write(kStartReportFd, &error, sizeof error);
    _exit(127);
}

RunOutcome StartFailureOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return RunOutcome::ProgramNotFound;
        case EACCES:
        case EPERM:
        case ENOEXEC:
        case EISDIR:
        case ELIBBAD:
            return RunOutcome::NotAProgram;
        default:
            return RunOutcome::Failed;
    }
}

// The exec's error, read once the first process has ended, so it is there or never comes.
std::optional<RunOutcome> StartFailure(int startFd) {
    int error = 0;
    if (read(startFd, &error, sizeof error) != sizeof error) {
        return std::nullopt;
    }
    return StartFailureOf(error);
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// A process of the group that is neither gone nor a zombie, from its line in /proc.
bool IsLiveMember(int procFd, const char* pid, pid_t group) {
    const int fd = openat(procFd, (std::string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char line[512];
    const ssize_t count = read(fd, line, sizeof line - 1);
    close(fd);
    if (count <= 0) {
        return false;
    }
    line[count] = '\0';
    // The name in parentheses may hold anything, a closing parenthesis too; the fields after
    // it hold none.
    const char* fields = std::strrchr(line, ')');
    char state = 0;
    int parent = 0;
    int memberOf = 0;
    return fields != nullptr &&
           std::sscanf(fields + 1, " %c %d %d", &state, &parent, &memberOf) == 3 &&
           memberOf == group && state != 'Z' && state != 'X';
}

// Whether /proc lists a live member of the group; when it cannot be read, the group may live.
bool ListedLiveMember(pid_t group) {
    const std::unique_ptr<DIR, DirCloser> proc(opendir("/proc"));
    if (!proc) {
        return true;
    }
    while (const dirent* entry = readdir(proc.get())) {
        if (entry->d_name[0] >= '1' && entry->d_name[0] <= '9' &&
            IsLiveMember(dirfd(proc.get()), entry->d_name, group)) {
            return true;
        }
    }
    return false;
}

// A zombie writes nothing more, yet kill() counts it until its parent reaps it, which for an
// orphan may take the system's first process a while, or forever.
bool GroupHasLiveMember(pid_t group) {
    if (kill(-group, 0) != 0 && errno == ESRCH) {
        return false;
    }
    // The list of processes is read before each is looked at: a member that starts another and
    // then leaves the group escapes one look, its child coming after the list. That child is
    // listed the next time; a group of zombies stays one, since zombies start nothing.
    return ListedLiveMember(group) || ListedLiveMember(group);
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

bool ProcessLauncher::GroupMayLive(const Run& run) {
    // Until it is reaped, the first process keeps the group's id from being given to another.
    return !run.leaderOutcome || GroupHasLiveMember(run.pid);
}

ProcessLauncher::ProcessLauncher(QObject* parent) : QObject(parent) {
    groupPoll_.setInterval(kGroupPoll);
    connect(&groupPoll_, &QTimer::timeout, this, &ProcessLauncher::PollGroups);
}

ProcessLauncher::~ProcessLauncher() {
    for (auto& [id, run] : runs_) {
        // Nobody is left to kill a run that ignores the request to stop once the grace is over.
        if (run.outcome == RunOutcome::Running && run.stopAsked && GroupMayLive(run)) {
            SignalRun(run.pid, SIGKILL);
        }
        Unwatch(run.outputNotifier, run.outputFd);
        Unwatch(run.exitNotifier, run.exitFd);
        if (run.startFd >= 0) {
            close(run.startFd);
        }
    }
}

void ProcessLauncher::RestoreChildSignal() {
    signal(SIGCHLD, SIG_DFL);
}

RunId ProcessLauncher::Launch(const LaunchRequest& request) {
    const RunId id = nextRun_++;
    Run& run = runs_[id];
    if (request.program.empty()) {
        run.outcome = RunOutcome::ProgramNotFound;
        return id;
    }
    run.outcome = RunOutcome::Failed;
    int outputFds[2];
    int startFds[2];
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const bool outputMade = nullFd >= 0 && pipe2(outputFds, O_CLOEXEC) == 0;
    const bool startMade = outputMade && pipe2(startFds, O_CLOEXEC | O_NONBLOCK) == 0;
    if (!startMade) {
        for (const int fd :
             {nullFd, outputMade ? outputFds[0] : -1, outputMade ? outputFds[1] : -1}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return id;
    }
    std::vector<char*> argv = ArgumentVector(request);
    run.pid = fork();
    if (run.pid == 0) {
        ExecEncoder(argv.data(), request.niceness, nullFd, outputFds[1], startFds[1]);
    }
    close(nullFd);
    close(outputFds[1]);
    close(startFds[1]);
    run.startFd = startFds[0];
    if (run.pid < 0 || !Watch(id, run, outputFds[0])) {
        close(outputFds[0]);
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
    if (EndIfGroupEmpty(id)) {
        return;
    }
    Run& run = found->second;
    run.stopAsked = true;
    SignalRun(run.pid, SIGTERM);
    // Precise: a coarse timer may fire a little early, and the grace is a promise.
    QTimer::singleShot(stopGrace_, Qt::PreciseTimer, this, [this, id] { Kill(id); });
}

void ProcessLauncher::Kill(RunId id) {
    // A group found empty first is never signalled: its id may be another group's by now.
    if (!EndIfGroupEmpty(id)) {
        SignalRun(runs_.at(id).pid, SIGKILL);
    }
}

void ProcessLauncher::Reap(RunId id) {
    Run& run = runs_.at(id);
    siginfo_t info{};
    const int result = waitid(P_PIDFD, static_cast<id_t>(run.exitFd), &info, WEXITED | WNOHANG);
    if (result == 0 && info.si_pid == 0) {
        return;
    }
    Unwatch(run.exitNotifier, run.exitFd);
    // ECHILD: the kernel reaped it already, as under an ignored SIGCHLD; its status is lost.
    const bool succeeded = result == 0 && info.si_code == CLD_EXITED && info.si_status == 0;
    run.leaderOutcome =
        StartFailure(run.startFd).value_or(succeeded ? RunOutcome::Succeeded : RunOutcome::Failed);
    close(run.startFd);
    run.startFd = -1;
    if (!EndIfGroupEmpty(id)) {
        groupPoll_.start();
    }
}

bool ProcessLauncher::EndIfGroupEmpty(RunId id) {
    const Run& run = runs_.at(id);
    if (run.outcome != RunOutcome::Running) {
        return true;
    }
    if (GroupMayLive(run)) {
        return false;
    }
    End(id);
    return true;
}

void ProcessLauncher::PollGroups() {
    bool waiting = false;
    for (auto& [id, run] : runs_) {
        waiting = (run.leaderOutcome && !EndIfGroupEmpty(id)) || waiting;
    }
    if (!waiting) {
        groupPoll_.stop();
    }
}

void ProcessLauncher::End(RunId id) {
    Run& run = runs_.at(id);
    for (int chunk = 0; chunk < kTailChunks && ReadOutput(id) == kOutputChunkBytes; ++chunk) {
    }
    Unwatch(run.outputNotifier, run.outputFd);
    const bool stoppedAfterSuccess = run.stopAsked && run.leaderOutcome == RunOutcome::Succeeded;
    run.outcome = stoppedAfterSuccess ? RunOutcome::Failed : *run.leaderOutcome;
    emit RunEnded(id, run.outcome == RunOutcome::Succeeded);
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
