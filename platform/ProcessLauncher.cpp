#include "ProcessLauncher.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

#include "OpenFolder.h"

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
// pause of nine ticks.
constexpr std::chrono::milliseconds kGroupPoll{50};
// How long a start that finds its program busy is tried again, and how often.
constexpr std::chrono::milliseconds kBusyProgramWait{1000};
constexpr std::chrono::milliseconds kBusyProgramRetry{2};
std::vector<char*> ArgumentVector(const LaunchRequest& request) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(request.program.c_str()));
    for (const std::string& argument : request.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

// Not fork(): copying the front end's memory map for each encoder, and the copy-on-write faults
// after it, cost the window more than all else in a batch of short files. posix_spawn shares the
// memory until the exec and reports an exec's error itself; it waits for the exec, so it runs
// on a thread of its own.
struct SpawnSettings {
    SpawnSettings(int inputFd, int outputFd) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
        // Nothing else of the front end (its instance socket, its bus) may live on in the
        // encoder.
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        posix_spawnattr_init(&attributes);
        // Its own session: closing the front end or its terminal must not stop the encoder.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Returns the error of the start, 0 when the program runs.
int Spawn(pid_t& pid, char* const* argv, int inputFd, int outputFd) {
    const SpawnSettings settings(inputFd, outputFd);
    return posix_spawnp(&pid, argv[0], &settings.actions, &settings.attributes, argv, environ);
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
    const OpenFolder proc = OpenFolderAt("/proc");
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
    // A program that never started has no group.
    return run.pid > 0 && (!run.leaderOutcome || GroupHasLiveMember(run.pid));
}

struct ProcessLauncher::StartReports {
    std::mutex mutex;
    ProcessLauncher* launcher = nullptr;
    // Started runs whose report the launcher has not taken yet, by run.
    std::map<RunId, pid_t> untaken;
    // Runs asked to stop before their start was known, by a launcher that has gone since.
    std::set<RunId> killOnStart;
};

ProcessLauncher::ProcessLauncher(QObject* parent)
    : QObject(parent), reports_(std::make_shared<StartReports>()) {
    reports_->launcher = this;
    // Kept through the exec by every encoder: a closed output stream must not kill one when the
    // front end has gone. The front end itself then sees a failed write where it would have died.
    signal(SIGPIPE, SIG_IGN);
    groupPoll_.setInterval(kGroupPoll);
    connect(&groupPoll_, &QTimer::timeout, this, &ProcessLauncher::PollGroups);
}

ProcessLauncher::~ProcessLauncher() {
    {
        const std::lock_guard lock(reports_->mutex);
        reports_->launcher = nullptr;
        // A stop asked before the start was known is carried out by whoever learns the start.
        for (const auto& [id, run] : runs_) {
            if (!run.starting || !run.stopWhenStarted) {
                continue;
            }
            if (const auto started = reports_->untaken.find(id);
                started != reports_->untaken.end()) {
                SignalRun(started->second, SIGKILL);
            } else {
                reports_->killOnStart.insert(id);
            }
        }
    }
    for (auto& [id, run] : runs_) {
        // Nobody is left to kill a run that ignores the request to stop once the grace is over.
        if (run.outcome == RunOutcome::Running && run.stopAsked && GroupMayLive(run)) {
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
    if (request.program.empty()) {
        run.outcome = RunOutcome::ProgramNotFound;
        return id;
    }
    run.outcome = RunOutcome::Failed;
    int outputFds[2];
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nullFd < 0 || pipe2(outputFds, O_CLOEXEC) != 0) {
        if (nullFd >= 0) {
            close(nullFd);
        }
        return id;
    }
    run.outcome = RunOutcome::Running;
    run.starting = true;
    run.outputFd = outputFds[0];
    // Told at once, as the run is under way from here on; its output and end come later.
    emit RunStarted(id, request.showState);
    StartInBackground(id, request, nullFd, outputFds[1]);
    return id;
}

// A program on a hung network mount can keep its exec waiting for ever: the window's thread must
// not wait with it. On Linux a process takes the niceness of the thread that creates it, and
// posix_spawn has no setting for it: the thread takes the encoder's niceness first, so that the
// encoder never runs a moment at the front end's.
void ProcessLauncher::StartInBackground(RunId id, const LaunchRequest& request, int inputFd,
                                        int outputFd) {
    const auto start = [reports = reports_, id, request, inputFd, outputFd] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), request.niceness);
        std::vector<char*> argv = ArgumentVector(request);
        pid_t pid = -1;
        int error = Spawn(pid, argv.data(), inputFd, outputFd);
        // A program file still open for writing somewhere cannot run for that moment: one being
        // written, or one a process of this program holds in the instant before its own exec.
        const auto busyUntil = std::chrono::steady_clock::now() + kBusyProgramWait;
        while (error == ETXTBSY && std::chrono::steady_clock::now() < busyUntil) {
            std::this_thread::sleep_for(kBusyProgramRetry);
            error = Spawn(pid, argv.data(), inputFd, outputFd);
        }
        close(inputFd);
        close(outputFd);
        const std::lock_guard lock(reports->mutex);
        if (ProcessLauncher* launcher = reports->launcher) {
            if (error == 0) {
                reports->untaken.emplace(id, pid);
            }
            QMetaObject::invokeMethod(
                launcher, [launcher, id, pid, error] { launcher->Started(id, pid, error); },
                Qt::QueuedConnection);
        } else if (error == 0 && reports->killOnStart.erase(id) == 1) {
            // Nobody is left to kill it after a grace.
            SignalRun(pid, SIGKILL);
        }
    };
    try {
        std::thread(start).detach();
    } catch (const std::system_error&) {
        close(inputFd);
        close(outputFd);
        runs_.at(id).starting = false;
        EndUnstarted(id, RunOutcome::Failed);
    }
}

void ProcessLauncher::Started(RunId id, pid_t pid, int error) {
    {
        const std::lock_guard lock(reports_->mutex);
        reports_->untaken.erase(id);
    }
    Run& run = runs_.at(id);
    run.starting = false;
    if (error != 0) {
        EndUnstarted(id, StartFailureOf(error));
        return;
    }
    run.pid = pid;
    if (!Watch(id, run)) {
        EndUnstarted(id, RunOutcome::Failed);
        return;
    }
    if (run.stopWhenStarted) {
        Stop(id);
    }
}

void ProcessLauncher::EndUnstarted(RunId id, RunOutcome outcome) {
    Run& run = runs_.at(id);
    run.leaderOutcome = outcome;
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            if (!EndIfGroupEmpty(id)) {
                groupPoll_.start();
            }
        },
        Qt::QueuedConnection);
}

bool ProcessLauncher::Watch(RunId id, Run& run) {
    run.exitFd = OpenPidFd(run.pid);
    if (run.exitFd < 0) {
        // A run whose end could not be seen would block every later batch; it must not go on.
        SignalRun(run.pid, SIGKILL);
        return false;
    }
    run.exitNotifier = new QSocketNotifier(run.exitFd, QSocketNotifier::Read, this);
    connect(run.exitNotifier, &QSocketNotifier::activated, this, [this, id] { Reap(id); });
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
    if (found->second.starting) {
        found->second.stopWhenStarted = true;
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
    run.leaderOutcome = succeeded ? RunOutcome::Succeeded : RunOutcome::Failed;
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
