#include "ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <vector>

namespace {

constexpr int kReapIntervalMs = 100;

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

}  // namespace

ProcessLauncher::ProcessLauncher(QObject* parent) : QObject(parent) {
    reapTimer_.setInterval(kReapIntervalMs);
    connect(&reapTimer_, &QTimer::timeout, this, &ProcessLauncher::ReapEnded);
}

ProcessLauncher::~ProcessLauncher() {
    for (auto& [id, run] : runs_) {
        CloseOutput(run);
    }
}

RunId ProcessLauncher::Launch(const LaunchRequest& request) {
    const RunId id = nextRun_++;
    Run& run = runs_[id];
    int pipeFds[2];
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (request.program.empty() || nullFd < 0 || pipe2(pipeFds, O_CLOEXEC) != 0) {
        if (nullFd >= 0) {
            close(nullFd);
        }
        run.outcome = RunOutcome::Failed;
        return id;
    }
    std::vector<char*> argv = ArgumentVector(request);
    run.pid = fork();
    if (run.pid == 0) {
        ExecEncoder(argv.data(), request.niceness, nullFd, pipeFds[1]);
    }
    close(nullFd);
    close(pipeFds[1]);
    if (run.pid < 0) {
        close(pipeFds[0]);
        run.outcome = RunOutcome::Failed;
        return id;
    }
    run.outputFd = pipeFds[0];
    fcntl(run.outputFd, F_SETFL, O_NONBLOCK);
    run.notifier = std::make_unique<QSocketNotifier>(run.outputFd, QSocketNotifier::Read);
    connect(run.notifier.get(), &QSocketNotifier::activated, this, [this, id] { ReadOutput(id); });
    reapTimer_.start();
    emit RunStarted(id, request.showState);
    return id;
}

bool ProcessLauncher::EncoderRunning() {
    ReapEnded();
    for (const auto& [id, run] : runs_) {
        if (run.outcome == RunOutcome::Running) {
            return true;
        }
    }
    return false;
}

RunOutcome ProcessLauncher::Outcome(RunId run) {
    ReapEnded();
    const auto found = runs_.find(run);
    return found == runs_.end() ? RunOutcome::Failed : found->second.outcome;
}

void ProcessLauncher::Stop(RunId run) {
    const auto found = runs_.find(run);
    if (found != runs_.end() && found->second.outcome == RunOutcome::Running) {
        // The process itself as well: just after the launch it may not lead its group yet.
        kill(-found->second.pid, SIGTERM);
        kill(found->second.pid, SIGTERM);
    }
}

void ProcessLauncher::ReapEnded() {
    bool anyRunning = false;
    for (auto& [id, run] : runs_) {
        if (run.outcome != RunOutcome::Running) {
            continue;
        }
        int status = 0;
        if (waitpid(run.pid, &status, WNOHANG) != run.pid) {
            anyRunning = true;
            continue;
        }
        ReadOutput(id);
        CloseOutput(run);
        const bool succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        run.outcome = succeeded ? RunOutcome::Succeeded : RunOutcome::Failed;
        emit RunEnded(id, succeeded);
    }
    if (!anyRunning) {
        reapTimer_.stop();
    }
}

void ProcessLauncher::ReadOutput(RunId id) {
    Run& run = runs_.at(id);
    if (run.outputFd < 0) {
        return;
    }
    char buffer[4096];
    QByteArray text;
    ssize_t count = 0;
    while ((count = read(run.outputFd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, count);
    }
    if (count == 0) {
        CloseOutput(run);
    }
    if (!text.isEmpty()) {
        emit RunOutput(id, text);
    }
}

void ProcessLauncher::CloseOutput(Run& run) {
    run.notifier.reset();
    if (run.outputFd >= 0) {
        close(run.outputFd);
        run.outputFd = -1;
    }
}
