#include "ProcessLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "Scripts.h"
#include "TempDir.h"

// Failure messages name the outcomes.
void PrintTo(RunOutcome outcome, std::ostream* out) {
    static const char* const kNames[] = {"Running", "Succeeded", "Failed", "ProgramNotFound",
                                         "NotAProgram"};
    *out << kNames[static_cast<int>(outcome)];
}

namespace {

constexpr int kWaitMs = 10000;
using namespace std::chrono_literals;

// True once `pid` has ended: gone, or a zombie its new parent has not reaped yet.
bool Ended(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text;
    std::getline(stat, text);
    return text.empty() || text.substr(text.rfind(')') + 2, 1) == "Z";
}

// True once `pid` has been reaped by its parent: not even a zombie is left.
bool Reaped(const std::string& pid) {
    return !Exists("/proc/" + pid);
}

// Every child of this process, by its pid, whichever thread started it.
std::set<std::string> Children() {
    std::set<std::string> children;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (std::string pid; list >> pid;) {
            children.insert(pid);
        }
    }
    return children;
}

// The first line of a file that a script writes, once it is all there.
std::string WrittenLine(const std::string& path) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadFile(path).ends_with('\n'); }, kWaitMs));
    const std::string text = ReadFile(path);
    return text.substr(0, text.find('\n'));
}

// Keeps SIGCHLD's handling for the test's life and puts it back afterwards.
class ChildSignal {
  public:
    explicit ChildSignal(void (*handler)(int)) { saved_ = signal(SIGCHLD, handler); }
    ~ChildSignal() { signal(SIGCHLD, saved_); }
    ChildSignal(const ChildSignal&) = delete;
    ChildSignal& operator=(const ChildSignal&) = delete;

  private:
    void (*saved_)(int) = SIG_DFL;
};

class ProcessLauncherTest : public testing::Test {
  protected:
    LaunchRequest Request(const std::string& program, std::vector<std::string> arguments = {}) {
        LaunchRequest request;
        request.program = program;
        request.arguments = std::move(arguments);
        return request;
    }
    RunOutcome WaitForEnd(RunId run) {
        const bool ended =
            QTest::qWaitFor([&] { return launcher_.Outcome(run) != RunOutcome::Running; }, kWaitMs);
        return ended ? launcher_.Outcome(run) : RunOutcome::Running;
    }

    TempDir dir_;
    ProcessLauncher launcher_;
};

TEST_F(ProcessLauncherTest, ArgumentsReachProgramUnchangedWithoutShell) {
    // The program's own path has a blank, and no argument may be split or interpreted.
    const std::string program = WriteScript(
        dir_.File("my encoder"), "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$OUT\"");
    const std::vector<std::string> arguments = {"-m",
                                                "s",
                                                "a \"quoted\" name",
                                                "$HOME `id`",
                                                "line\nbreak",
                                                "-leading dash",
                                                "Mötley Crüe.wav",
                                                "*.wav"};
    setenv("OUT", dir_.File("args").c_str(), 1);
    ASSERT_EQ(WaitForEnd(launcher_.Launch(Request(program, arguments))), RunOutcome::Succeeded);

    std::vector<std::string> received;
    const std::string written = ReadFile(dir_.File("args"));
    for (std::size_t start = 0, end; (end = written.find('\0', start)) != std::string::npos;
         start = end + 1) {
        received.push_back(written.substr(start, end - start));
    }
    EXPECT_EQ(received, arguments);
}

TEST_F(ProcessLauncherTest, OutcomeFollowsExitStatus) {
    const struct {
        const char* label;
        std::string program;
        RunOutcome outcome;
    } kCases[] = {
        {"exit 0", WriteScript(dir_.File("ok"), "exit 0"), RunOutcome::Succeeded},
        {"exit 1", WriteScript(dir_.File("fails"), "exit 1"), RunOutcome::Failed},
        {"killed", WriteScript(dir_.File("killed"), "kill -9 $$"), RunOutcome::Failed},
        // The status a shell gives a command it cannot find: still a program that ran.
        {"exit 127", WriteScript(dir_.File("127"), "exit 127"), RunOutcome::Failed},
        {"missing program", dir_.File("missing"), RunOutcome::ProgramNotFound},
        {"not on the search path", "ondrix-test-no-such-encoder", RunOutcome::ProgramNotFound},
        {"in a missing folder", dir_.File("missing/lame"), RunOutcome::ProgramNotFound},
        {"empty location", "", RunOutcome::ProgramNotFound},
        {"not executable", dir_.Write("plain", "data"), RunOutcome::NotAProgram},
        {"a folder", dir_.Path(), RunOutcome::NotAProgram},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(WaitForEnd(launcher_.Launch(Request(c.program))), c.outcome);
    }
    EXPECT_EQ(launcher_.Outcome(kNoRun), RunOutcome::Failed);
    EXPECT_FALSE(launcher_.EncoderRunning());
}

TEST_F(ProcessLauncherTest, RunsInOwnSessionWithNicenessAndNoInheritedFiles) {
    const std::string program =
        WriteScript(dir_.File("probe"),
                    "ps -o sid= -p $$ > \"$1\"; echo $$ >> \"$1\"; ps -o ni= -p $$ >> \"$1\"; "
                    "ls /proc/self/fd | tr '\\n' ' ' >> \"$1\"");
    LaunchRequest request = Request(program, {dir_.File("probe.out")});
    request.niceness = 15;
    // A descriptor without close-on-exec, as a library of the front end might leave one.
    const int inheritable = open("/dev/null", O_RDONLY);
    const RunId run = launcher_.Launch(request);
    close(inheritable);
    ASSERT_EQ(WaitForEnd(run), RunOutcome::Succeeded);

    std::istringstream probe(ReadFile(dir_.File("probe.out")));
    std::string sessionId, pid, niceness, fds;
    probe >> sessionId >> pid >> niceness;
    std::getline(probe >> std::ws, fds);
    EXPECT_EQ(sessionId, pid);
    EXPECT_EQ(niceness, "15");
    EXPECT_EQ(fds, "0 1 2 3 ") << "3 is the folder that ls reads";
}

TEST_F(ProcessLauncherTest, ReportsStartOutputAndEndAndCountsAsRunningUntilReaped) {
    const std::string program =
        WriteScript(dir_.File("talks"), "echo to out; echo to err >&2; read line < \"$1\"");
    const std::string fifo = dir_.File("gate");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    QSignalSpy started(&launcher_, &ProcessLauncher::RunStarted);
    QSignalSpy ended(&launcher_, &ProcessLauncher::RunEnded);
    QByteArray output;
    QObject::connect(&launcher_, &ProcessLauncher::RunOutput,
                     [&](RunId, const QByteArray& text) { output += text; });

    LaunchRequest request = Request(program, {fifo});
    request.showState = ShowState::ShowNoActivate;
    const RunId run = launcher_.Launch(request);
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started[0][1].value<ShowState>(), ShowState::ShowNoActivate);
    EXPECT_TRUE(QTest::qWaitFor([&] { return output.contains("to err"); }, kWaitMs));
    EXPECT_TRUE(launcher_.EncoderRunning());
    EXPECT_EQ(launcher_.Outcome(run), RunOutcome::Running);

    std::ofstream(fifo) << "go\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kWaitMs));
    EXPECT_FALSE(launcher_.EncoderRunning());
    EXPECT_EQ(ended[0][1].toBool(), true);
    EXPECT_EQ(output, "to out\nto err\n");
}

// A wrapper whose child writes on after the wrapper has ended: the run lasts until the child
// has ended too, and the wrapper's own status decides.
TEST_F(ProcessLauncherTest, ARunEndsWhenItsLastProcessHasEndedWithTheFirstOnesStatus) {
    const struct {
        const char* label;
        int wrapperStatus;
        int childStatus;
        RunOutcome outcome;
    } kCases[] = {
        {"wrapper succeeds", 0, 1, RunOutcome::Succeeded},
        {"wrapper fails", 3, 0, RunOutcome::Failed},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const std::string gate = dir_.File(std::string(c.label) + ".gate");
        const std::string output = dir_.File(std::string(c.label) + ".mp3");
        const std::string pidFile = dir_.File(std::string(c.label) + ".pid");
        const std::string program =
            WriteScript(dir_.File(c.label),
                        // The child ends also when the test has gone without opening the gate.
                        "( while [ ! -e \"$1\" ] && [ -d \"${1%/*}\" ]; do sleep 0.01; done; "
                        "echo more >> \"$2\"; "
                        "exit " +
                            std::to_string(c.childStatus) + " ) & echo $$ > \"$3\"; exit " +
                            std::to_string(c.wrapperStatus));
        std::optional<std::string> outputAtEnd;
        const QMetaObject::Connection atEnd = QObject::connect(
            &launcher_, &ProcessLauncher::RunEnded, [&] { outputAtEnd = ReadFile(output); });
        const RunId run = launcher_.Launch(Request(program, {gate, output, pidFile}));
        const std::string wrapper = WrittenLine(pidFile);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Reaped(wrapper); }, kWaitMs)) << wrapper;
        EXPECT_EQ(launcher_.Outcome(run), RunOutcome::Running);
        EXPECT_TRUE(launcher_.EncoderRunning());
        EXPECT_FALSE(outputAtEnd);

        dir_.Write(std::string(c.label) + ".gate", "");
        EXPECT_EQ(WaitForEnd(run), c.outcome);
        EXPECT_EQ(outputAtEnd, "more\n");
        EXPECT_FALSE(launcher_.EncoderRunning());
        QObject::disconnect(atEnd);
    }
}

// Makes this process the subreaper of its descendants for the test's life: an orphan comes to
// it, as to a session manager or a container's first process, and stays a zombie until it is
// reaped here.
class Subreaper {
  public:
    Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
    Subreaper(const Subreaper&) = delete;
    Subreaper& operator=(const Subreaper&) = delete;
};

bool IsZombie(const std::string& pid) {
    return !Reaped(pid) && Ended(pid);
}

// The parent of `pid`, from its line in /proc.
pid_t ParentOf(const std::string& pid) {
    std::istringstream fields(ReadFile("/proc/" + pid + "/stat"));
    std::string skipped;
    std::getline(fields, skipped, ')');
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

// Forks the child ($2 gets its number), which waits for the gate ($1), and leaves the group for
// a session of its own, living on without reaping it while the test's folder is there.
constexpr const char* kKeeper = R"(import os, sys, time
gate, child_file = sys.argv[1], sys.argv[2]
folder = os.path.dirname(gate)
pid = os.fork()
if pid == 0:
    while not os.path.exists(gate) and os.path.isdir(folder):
        time.sleep(0.01)
    os._exit(0)
os.setsid()
open(child_file, "w").write("%d\n" % pid)
while os.path.isdir(folder):
    time.sleep(0.05)
)";

// A zombie writes nothing more: a group that holds only zombies has ended, whoever keeps them
// unreaped. Each wrapper leaves a child in its group that ends once the wrapper has gone and
// the test opens the gate ($1); the child's number goes to $2, the wrapper's to $3.
TEST_F(ProcessLauncherTest, ARunWhoseGroupHoldsOnlyZombiesHasEnded) {
    const std::string keeper = dir_.Write("keeper.py", kKeeper);
    const struct {
        const char* label;
        std::string wrapper;
    } kCases[] = {
        // The orphan comes to the test, which does not reap it until the run has ended.
        {"an orphan under a parent that does not reap",
         "( while [ ! -e \"$1\" ] && [ -d \"${1%/*}\" ]; do sleep 0.01; done ) & echo $! > \"$2\""},
        {"a child of a process that left the group",
         "python3 " + keeper + " \"$1\" \"$2\" >/dev/null 2>&1 &"},
    };
    const Subreaper subreaper;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const std::string name = c.label;
        const std::string gate = dir_.File(name + ".gate");
        const std::string childFile = dir_.File(name + ".child");
        const std::string wrapperFile = dir_.File(name + ".wrapper");
        const std::string program =
            WriteScript(dir_.File(name), c.wrapper + "\necho $$ > \"$3\"\nexit 0");
        const RunId run = launcher_.Launch(Request(program, {gate, childFile, wrapperFile}));
        const std::string child = WrittenLine(childFile);
        const std::string wrapper = WrittenLine(wrapperFile);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Reaped(wrapper); }, kWaitMs)) << wrapper;
        EXPECT_EQ(launcher_.Outcome(run), RunOutcome::Running) << "the child still runs";

        dir_.Write(name + ".gate", "");
        ASSERT_TRUE(QTest::qWaitFor([&] { return IsZombie(child); }, kWaitMs)) << child;
        EXPECT_EQ(WaitForEnd(run), RunOutcome::Succeeded);
        EXPECT_FALSE(launcher_.EncoderRunning());
        EXPECT_TRUE(IsZombie(child)) << "the row holds only while nobody has reaped it";

        // The orphans are this process's own by now: the keeper and then its zombie.
        const pid_t parent = ParentOf(child);
        if (parent != getpid()) {
            kill(parent, SIGKILL);
            EXPECT_TRUE(QTest::qWaitFor([&] { return waitpid(parent, nullptr, WNOHANG) == parent; },
                                        kWaitMs));
        }
        const pid_t zombie = std::stoi(child);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return waitpid(zombie, nullptr, WNOHANG) == zombie; }, kWaitMs));
    }
}

TEST_F(ProcessLauncherTest, StopAsksTheWholeGroupToEndAndKillsItAfterTheGrace) {
    // Each encoder has a child of its own in its group, as a wrapper script around lame would.
    // "ready" comes once the child runs sleep itself: a signal that reached it while it was still
    // the shell's copy would be taken by the shell's trap and lost at the exec.
    const std::string child =
        "sleep 300 & child=$!; "
        "while [ \"$(cat /proc/$child/comm)\" != sleep ]; do :; done; "
        "echo $child $$ > \"$1\"; echo ready; ";
    const struct {
        const char* label;
        std::string body;
        std::chrono::milliseconds grace;
        bool wrapperGone;
    } kCases[] = {
        // A grace far beyond the wait below: only SIGTERM can end this run in time.
        {"ends on SIGTERM", "trap 'exit 3' TERM; " + child + "wait", 600s, false},
        {"ignores SIGTERM", "trap '' TERM; " + child + "wait", 200ms, false},
        // The wrapper has ended with 0 before the stop: its child is stopped all the same, and
        // the cut run counts as failed.
        {"wrapper gone, ends on SIGTERM", child + "exit 0", 600s, true},
        {"wrapper gone, ignores SIGTERM", "trap '' TERM; " + child + "exit 0", 200ms, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const std::string childFile = dir_.File(std::string(c.label) + ".child");
        QByteArray output;
        const QMetaObject::Connection collect =
            QObject::connect(&launcher_, &ProcessLauncher::RunOutput,
                             [&](RunId, const QByteArray& text) { output += text; });
        QSignalSpy ended(&launcher_, &ProcessLauncher::RunEnded);
        launcher_.SetStopGrace(c.grace);
        const RunId run =
            launcher_.Launch(Request(WriteScript(dir_.File(c.label), c.body), {childFile}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return output.contains("ready"); }, kWaitMs));
        QObject::disconnect(collect);
        std::istringstream pids(WrittenLine(childFile));
        std::string pid, wrapper;
        pids >> pid >> wrapper;
        if (c.wrapperGone) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return Reaped(wrapper); }, kWaitMs)) << wrapper;
            ASSERT_EQ(launcher_.Outcome(run), RunOutcome::Running);
        }

        launcher_.Stop(run);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kWaitMs));
        EXPECT_EQ(ended[0][1].toBool(), false);
        EXPECT_EQ(launcher_.Outcome(run), RunOutcome::Failed);
        EXPECT_FALSE(launcher_.EncoderRunning());
        EXPECT_TRUE(QTest::qWaitFor([&] { return Ended(pid); }, kWaitMs)) << pid;
    }
}

// A program still open for writing cannot run; the start waits the moment out, as a script
// written just now or a file held by a process of the program just before its own exec.
TEST_F(ProcessLauncherTest, AProgramBusyForAMomentIsStartedOnceItIsFree) {
    const std::string program = WriteScript(dir_.File("busy"), "exit 0");
    const int writer = open(program.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const RunId run = launcher_.Launch(Request(program));
    QTest::qWait(30);
    close(writer);
    EXPECT_EQ(WaitForEnd(run), RunOutcome::Succeeded);
}

// The process is started off the window's thread, so a stop may come before the launcher knows
// it: it is carried out once it does, and the run ends stopped like any other.
TEST_F(ProcessLauncherTest, AStopAskedAsTheRunIsLaunchedStopsItOnceItHasStarted) {
    const std::string pidFile = dir_.File("pid");
    const std::string program = WriteScript(dir_.File("long"), "echo $$ > \"$1\"; exec sleep 300");
    QSignalSpy ended(&launcher_, &ProcessLauncher::RunEnded);
    launcher_.SetStopGrace(600s);
    const RunId run = launcher_.Launch(Request(program, {pidFile}));
    launcher_.Stop(run);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kWaitMs));
    EXPECT_EQ(ended[0][1].toBool(), false);
    EXPECT_EQ(launcher_.Outcome(run), RunOutcome::Failed);
    EXPECT_FALSE(launcher_.EncoderRunning());
    // The script may have been stopped before it could say who it was.
    const std::string pid = ReadFile(pidFile);
    if (!pid.empty()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Ended(pid.substr(0, pid.find('\n'))); }, kWaitMs));
    }
}

// Timers may fire late, never early; the kill is to come once the grace is over and soon after.
TEST_F(ProcessLauncherTest, TheDefaultStopGraceIsThreeSeconds) {
    constexpr auto kSlack = 1500ms;
    const std::string program =
        WriteScript(dir_.File("stubborn"), "trap '' TERM; echo ready; exec sleep 300");
    QByteArray output;
    QObject::connect(&launcher_, &ProcessLauncher::RunOutput,
                     [&](RunId, const QByteArray& text) { output += text; });
    std::optional<std::chrono::steady_clock::time_point> endedAt;
    QObject::connect(&launcher_, &ProcessLauncher::RunEnded,
                     [&] { endedAt = std::chrono::steady_clock::now(); });
    const RunId run = launcher_.Launch(Request(program));
    ASSERT_TRUE(QTest::qWaitFor([&] { return output.contains("ready"); }, kWaitMs));

    const auto stoppedAt = std::chrono::steady_clock::now();
    launcher_.Stop(run);
    ASSERT_TRUE(QTest::qWaitFor([&] { return endedAt.has_value(); }, kWaitMs));
    const auto grace = std::chrono::duration_cast<std::chrono::milliseconds>(*endedAt - stoppedAt);
    EXPECT_GE(grace, 3000ms);
    EXPECT_LT(grace, 3000ms + kSlack);
}

TEST_F(ProcessLauncherTest, ALauncherGoneBeforeTheGraceStillKillsWhatItWasAskedToStop) {
    const std::string pidFile = dir_.File("pid");
    const std::string program =
        WriteScript(dir_.File("stubborn"), "trap '' TERM; echo $$ > \"$1\"; exec sleep 300");
    auto launcher = std::make_unique<ProcessLauncher>();
    launcher->SetStopGrace(600s);
    QSignalSpy output(launcher.get(), &ProcessLauncher::RunOutput);
    const RunId run = launcher->Launch(Request(program, {pidFile}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(pidFile).ends_with('\n'); }, kWaitMs));
    const std::string pid = ReadFile(pidFile).substr(0, ReadFile(pidFile).size() - 1);
    launcher->Stop(run);
    launcher.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ended(pid); }, kWaitMs)) << pid;
}

// Asked to stop, and gone, in the moment before the start is known: the start is still under way
// (its program is busy, open for writing here), or its report waits among the events not yet
// handled. The run is killed once started all the same.
TEST_F(ProcessLauncherTest, ALauncherGoneBeforeTheStartIsKnownStillKillsWhatItWasAskedToStop) {
    for (const bool reported : {false, true}) {
        SCOPED_TRACE(reported ? "reported" : "still starting");
        const std::string name = reported ? "reported" : "starting";
        const std::string pidFile = dir_.File(name + ".pid");
        const std::string program =
            WriteScript(dir_.File(name), "trap '' TERM; echo $$ > \"$1\"; exec sleep 300");
        const std::set<std::string> before = Children();
        const int writer = reported ? -1 : open(program.c_str(), O_WRONLY | O_CLOEXEC);
        auto launcher = std::make_unique<ProcessLauncher>();
        launcher->SetStopGrace(600s);
        const RunId run = launcher->Launch(Request(program, {pidFile}));
        // Waited for without handling an event, so the launcher cannot have taken the report.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (reported && !ReadFile(pidFile).ends_with('\n') &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        launcher->Stop(run);
        launcher.reset();
        if (writer >= 0) {
            close(writer);
        }
        std::string child;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const std::string& pid : Children()) {
                    child = before.contains(pid) ? child : pid;
                }
                return !child.empty();
            },
            kWaitMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Ended(child); }, kWaitMs)) << child;
    }
}

TEST_F(ProcessLauncherTest, AnIgnoredChildSignalNeverHangsARunAndIsTakenBack) {
    const std::string program = WriteScript(dir_.File("ok"), "exit 0");
    {
        // The kernel reaps every child at once, so the exit status is gone: the run ends unread.
        ChildSignal ignored(SIG_IGN);
        EXPECT_EQ(WaitForEnd(launcher_.Launch(Request(program))), RunOutcome::Failed);
        EXPECT_FALSE(launcher_.EncoderRunning());

        ProcessLauncher::RestoreChildSignal();
        EXPECT_EQ(WaitForEnd(launcher_.Launch(Request(program))), RunOutcome::Succeeded);
    }
}

TEST_F(ProcessLauncherTest, AFullPipeIsReadInBoundedChunksWithNothingLost) {
    // The encoder widens its pipe, fills it and ends; only then may the launcher read.
    constexpr qsizetype kPipeBytes = 1 << 20;
    const std::string filled = dir_.File("filled");
    ASSERT_EQ(mkfifo(filled.c_str(), 0600), 0);
    const std::string program = WriteScript(
        dir_.File("fills"), "python3 -c 'import fcntl, os; fcntl.fcntl(1, 1031, " +
                                std::to_string(kPipeBytes) + "); os.write(1, b\"x\" * " +
                                std::to_string(kPipeBytes) + ")' && echo > \"$1\"");
    qsizetype total = 0;
    qsizetype largest = 0;
    QObject::connect(&launcher_, &ProcessLauncher::RunOutput, [&](RunId, const QByteArray& text) {
        total += text.size();
        largest = std::max(largest, text.size());
    });
    const RunId run = launcher_.Launch(Request(program, {filled}));
    EXPECT_EQ(ReadFile(filled), "\n");
    EXPECT_EQ(WaitForEnd(run), RunOutcome::Succeeded);
    EXPECT_EQ(total, kPipeBytes);
    EXPECT_LE(largest, ProcessLauncher::kOutputChunkBytes);
}

TEST_F(ProcessLauncherTest, EncoderOutlivesLauncherAndItsClosedOutput) {
    const std::string done = dir_.File("done");
    const std::string go = dir_.File("go");
    // It starts writing only once the launcher, and with it the read end of its output, is gone.
    const std::string program =
        WriteScript(dir_.File("outlives"),
                    "while [ ! -e \"$2\" ]; do sleep 0.01; done; "
                    "i=0; while [ $i -lt 2000 ]; do echo progress line $i; i=$((i+1)); done; "
                    "echo finished > \"$1\"");
    auto launcher = std::make_unique<ProcessLauncher>();
    launcher->Launch(Request(program, {done, go}));
    launcher.reset();
    dir_.Write("go", "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Exists(done); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ReadFile(done) == "finished\n"; }, kWaitMs));
}

}  // namespace
