#include "EncoderWindows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <vector>

#include "BatchEngine.h"
#include "EncoderWindow.h"
#include "LameWindows.h"
#include "LfnServices.h"
#include "ProcessLauncher.h"
#include "ReadBackJudge.h"
#include "TempDir.h"
#include "TestBatchHost.h"
#include "WavWriter.h"

namespace {

// An upper bound only: each wait returns as soon as its condition holds. The scripts sleep 30
// seconds or more so that they outlast it.
constexpr int kTimeoutMs = 10000;
using namespace std::chrono_literals;

// Gives a rectangle as width, height and position for failure messages: 300 by 200 at (10, 20)
// reads "300x200+10+20".
std::string Text(const QRect& rect) {
    return QStringLiteral("%1x%2+%3+%4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y())
        .toStdString();
}

// Takes the first text box found below the window and does not check for null, so the window must
// have one.
QString ShownText(QWidget* window) {
    return window->findChild<QPlainTextEdit*>()->toPlainText();
}

class EncoderWindowsTest : public testing::Test {
  protected:
    void SetUp() override {
        mainWindow.resize(300, 200);
        mainWindow.show();
        mainWindow.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    }
    // Ends the scripts that are still sleeping, and waits for each outcome because the launcher is
    // destroyed right afterwards. Runs that have already ended are passed to Stop as well.
    void TearDown() override {
        for (const RunId run : runs) {
            launcher.Stop(run);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return launcher.Outcome(run) != RunOutcome::Running; }, kTimeoutMs));
        }
    }

    // A stand-in encoder: a script the test writes, one file each so none is rewritten in use.
    std::string WriteEncoder(const std::string& body) {
        // The number is the count of runs launched so far, so the first script is encoder0.sh. The
        // name changes only once a launch is recorded; two calls without one between them would
        // write the same file.
        const std::string name = "encoder" + std::to_string(runs.size()) + ".sh";
        const std::string path = dir.Write(name, "#!/bin/sh\n" + body + "\n");
        chmod(path.c_str(), 0755);
        return path;
    }
    RunId LaunchScript(const std::string& body, ShowState showState) {
        // The script is written and launched before push_back stores the id, so WriteEncoder still
        // sees the old count.
        runs.push_back(launcher.Launch({WriteEncoder(body), {}, 0, showState}));
        return runs.back();
    }

    bool Ended(RunId run) { return launcher.Outcome(run) != RunOutcome::Running; }

    // Members are destroyed in reverse order: the windows go before the launcher they refer to,
    // and the directory with the scripts goes last.
    TempDir dir;
    QWidget mainWindow;
    ProcessLauncher launcher;
    EncoderWindows windows{launcher};
    std::vector<RunId> runs;
};

struct ShowCase {
    const char* name;
    ShowState showState;
    bool visible;
    bool minimized;
    bool takesFocus;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of its raw bytes.
void PrintTo(const ShowCase& row, std::ostream* out) {
    *out << row.name;
}

class EncoderWindowShowState : public EncoderWindowsTest,
                               public testing::WithParamInterface<ShowCase> {};

TEST_P(EncoderWindowShowState, FollowsTheRunsShowState) {
    // With exec, sleep takes over the shell's process, so no child is left behind when the run is
    // stopped.
    LaunchScript("echo working; exec sleep 30", GetParam().showState);
    // No events are processed between the launch and this check, so the window must exist by the
    // time Launch returns.
    ASSERT_EQ(LameWindows().size(), 1);
    QWidget* window = LameWindows().front();
    EXPECT_EQ(window->isVisible(), GetParam().visible);
    EXPECT_EQ(window->isMinimized(), GetParam().minimized);
    if (GetParam().takesFocus) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    } else if (GetParam().visible) {
        // The offscreen platform activates every window it shows, so what shows here is the
        // request to the window system not to.
        EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    }
    // Shown or not, the window follows the run's output.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownText(window) == "working"; }, kTimeoutMs));
}

INSTANTIATE_TEST_SUITE_P(
    States, EncoderWindowShowState,
    testing::Values(ShowCase{"Hide", ShowState::Hide, false, false, false},
                    ShowCase{"Minimize", ShowState::Minimize, true, true, false},
                    ShowCase{"ShowNoActivate", ShowState::ShowNoActivate, true, false, false},
                    ShowCase{"ShowMinimized", ShowState::ShowMinimized, true, true, false},
                    ShowCase{"Restore", ShowState::Restore, true, false, true}),
    [](const testing::TestParamInfo<ShowCase>& row) { return row.param.name; });

TEST_F(EncoderWindowsTest, ClosesWhenTheEncoderEnds) {
    const RunId run = LaunchScript("echo done", ShowState::Restore);
    ASSERT_EQ(LameWindows().size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(run); }, kTimeoutMs));
    EXPECT_EQ(launcher.Outcome(run), RunOutcome::Succeeded);
    EXPECT_TRUE(LameWindows().isEmpty());
}

// Enough windows at once to fill the screen's height, so the cascade starts a second row; one
// closed midway frees its place for the next.
TEST_F(EncoderWindowsTest, WindowsOpenAtOnceNeverCoverEachOtherEntirely) {
    constexpr int kRuns = 14;
    for (int i = 0; i < kRuns; ++i) {
        LaunchScript("exec sleep 30", ShowState::ShowNoActivate);
    }
    // Closing the fourth window stops its run. With 14 launched, one closed and one more launched
    // below, 14 must be visible again.
    LameWindows().at(3)->close();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::ranges::any_of(runs, [&](RunId run) { return Ended(run); }); },
        kTimeoutMs));
    LaunchScript("exec sleep 30", ShowState::ShowNoActivate);
    QList<QWidget*> shown = LameWindows();
    shown.removeIf([](const QWidget* window) { return !window->isVisible(); });
    ASSERT_EQ(shown.size(), kRuns);
    const QRect screen = mainWindow.screen()->availableGeometry();
    for (const QWidget* window : shown) {
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << Text(window->frameGeometry());
        for (const QWidget* other : shown) {
            if (other != window) {
                // Each pair is tried in both directions, and two equal frames fail too, since a
                // rectangle contains itself.
                EXPECT_FALSE(window->frameGeometry().contains(other->frameGeometry()))
                    << Text(window->frameGeometry()) << " covers " << Text(other->frameGeometry());
            }
        }
    }
}

TEST_F(EncoderWindowsTest, ClosingTheWindowByHandStopsItsRunEvenWhenItIgnoresSigterm) {
    launcher.SetStopGrace(200ms);
    const std::string gate = dir.File("gate");
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    // An ignored signal stays ignored across exec, so sleep disregards SIGTERM just as the shell
    // did.
    const RunId stopped =
        LaunchScript("trap '' TERM; echo stubborn; exec sleep 300", ShowState::Restore);
    // Opening the FIFO for reading blocks until a writer opens it, which keeps this run alive
    // until the test writes the line that read waits for.
    const RunId other = LaunchScript("echo other; read line < '" + gate + "'", ShowState::Restore);
    QSignalSpy ended(&launcher, &ProcessLauncher::RunEnded);
    ASSERT_EQ(LameWindows().size(), 2);
    QWidget* window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* lame : LameWindows()) {
                window = ShownText(lame) == "stubborn" ? lame : window;
            }
            return window != nullptr;
        },
        kTimeoutMs));
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kTimeoutMs));
    EXPECT_EQ(ended[0][0].value<RunId>(), stopped);
    EXPECT_EQ(launcher.Outcome(stopped), RunOutcome::Failed);
    EXPECT_EQ(LameWindows().size(), 1);

    // The other run was never signalled: let go, it ends well.
    std::ofstream(gate) << "go\n";
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(other); }, kTimeoutMs));
    EXPECT_EQ(launcher.Outcome(other), RunOutcome::Succeeded);
}

TEST_F(EncoderWindowsTest, OutputFasterThanTheRepaintIntervalIsDrawnOncePerInterval) {
    EncoderWindow window(launcher, kNoRun);
    auto* shown = window.findChild<QPlainTextEdit*>();
    QSignalSpy repaints(shown, &QPlainTextEdit::textChanged);
    QElapsedTimer clock;
    clock.start();
    // The loop never returns to the event loop, so no timer can fire during it. If it takes less
    // than one interval, the division below gives 0 and at most one repaint is allowed.
    for (int line = 1; line <= 1000; ++line) {
        window.AddOutput("  1234/99999 ( 1%)|    0:01/    1:23|   12.345x|    1:22 " +
                         QByteArray::number(line) + "\n");
    }
    // The first piece shows at once; what follows within an interval waits for its end.
    EXPECT_LE(repaints.count(), 1 + clock.elapsed() / EncoderWindow::kRepaintInterval.count());
    ASSERT_TRUE(repaints.wait(kTimeoutMs));
    const QString text = shown->toPlainText();
    // The log keeps up to 200 lines, each once and in order, the last one last; those that
    // scrolled off the encoder's screen between two repaints are passed over.
    const QStringList lines = text.split(u'\n');
    EXPECT_EQ(lines.size(), 200);
    int previous = 0;
    for (const QString& line : lines) {
        const int number = line.section(u' ', -1).toInt();
        EXPECT_GT(number, previous) << line.toStdString();
        previous = number;
    }
    EXPECT_EQ(previous, 1000);
}

TEST_F(EncoderWindowsTest, ABatchKeepsTheSourceOfARunStoppedByHand) {
    const std::string source = dir.File("song.wav");
    WriteWav(source);
    // Leaves a partial output behind, as an encoder stopped halfway does.
    TestBatchHost host;
    // The script writes "half" to its second argument, which the check at the end finds as
    // song.wav.mp3. This run is started by the engine and not recorded in `runs`, so TearDown does
    // not stop it.
    host.command =
        CommandLine::Command(WriteEncoder("printf half > \"$2\"; echo working; exec sleep 30"), "");
    host.replaceOriginal = true;
    LfnServices services;
    ReadBackJudge judge;
    BatchEngine engine(services, launcher, judge, host);
    engine.BeginBatch(source);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The engine advances only when stepped, so the condition itself steps it, while
            // qWaitFor handles events between polls.
            engine.BatchStep();
            return !LameWindows().isEmpty();
        },
        kTimeoutMs));
    QWidget* window = LameWindows().front();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownText(window) == "working"; }, kTimeoutMs));
    window->close();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            engine.BatchStep();
            return !engine.State().Converting;
        },
        kTimeoutMs));
    EXPECT_TRUE(Exists(source));
    EXPECT_EQ(ReadFile(source + ".mp3"), "half");
    // The partial output keeps its working name and is not moved to the final one.
    EXPECT_FALSE(Exists(dir.File("song.mp3")));
}

TEST_F(EncoderWindowsTest, ShowsTheRealEncodersProgress) {
    const std::string wav = dir.File("tone.wav");
    WriteWav(wav, {.milliseconds = 20000});
    std::vector<int> percents;
    QString timeLeft;
    QString text;
    // Each repaint ends with the text, so the progress beside it is already current then.
    QObject::connect(&launcher, &ProcessLauncher::RunStarted, [&] {
        QWidget* window = LameWindows().front();
        auto* shown = window->findChild<QPlainTextEdit*>();
        // `window` and `shown` are captured by value because they are locals of the outer lambda,
        // which has returned by the time the text changes. The references reach the test's own
        // variables, which outlive the run.
        QObject::connect(shown, &QPlainTextEdit::textChanged, [&, window, shown] {
            percents.push_back(window->findChild<QProgressBar*>()->value());
            timeLeft = window->findChild<QLabel*>("TimeLeft")->text();
            text = shown->toPlainText();
        });
    });
    const RunId run = launcher.Launch({"lame", {wav}, 0, ShowState::ShowNoActivate});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(run); }, kTimeoutMs));
    EXPECT_EQ(launcher.Outcome(run), RunOutcome::Succeeded);
    EXPECT_TRUE(Exists(dir.File("tone.mp3")));
    ASSERT_FALSE(percents.empty());
    // Equal neighbours pass, so 40, 40, 57 is fine, but progress may never step back.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    // The window is gone by now, so these checks use the values saved at its last repaint.
    EXPECT_EQ(timeLeft, "time left: 0:00");
    EXPECT_TRUE(text.contains("Writing LAME Tag...done")) << text.toStdString();
    EXPECT_FALSE(text.contains('\x1b') || text.contains('\r')) << text.toStdString();
    EXPECT_TRUE(LameWindows().isEmpty());
}

}  // namespace
