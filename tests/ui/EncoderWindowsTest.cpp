#include "EncoderWindows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <vector>

#include "BatchEngine.h"
#include "LfnServices.h"
#include "ProcessLauncher.h"
#include "TempDir.h"
#include "TestBatchHost.h"
#include "WavWriter.h"

namespace {

constexpr int kTimeoutMs = 10000;

QList<QWidget*> LameWindows() {
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == "LAME") {
            found << widget;
        }
    }
    return found;
}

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
    void TearDown() override {
        for (const RunId run : runs) {
            launcher.Stop(run);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return launcher.Outcome(run) != RunOutcome::Running; }, kTimeoutMs));
        }
    }

    // A stand-in encoder: a script the test writes, one file each so none is rewritten in use.
    std::string WriteEncoder(const std::string& body) {
        const std::string name = "encoder" + std::to_string(runs.size()) + ".sh";
        const std::string path = dir.Write(name, "#!/bin/sh\n" + body + "\n");
        chmod(path.c_str(), 0755);
        return path;
    }
    RunId LaunchScript(const std::string& body, ShowState showState) {
        runs.push_back(launcher.Launch({WriteEncoder(body), {}, 0, showState}));
        return runs.back();
    }

    bool Ended(RunId run) { return launcher.Outcome(run) != RunOutcome::Running; }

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

void PrintTo(const ShowCase& row, std::ostream* out) {
    *out << row.name;
}

class EncoderWindowShowState : public EncoderWindowsTest,
                               public testing::WithParamInterface<ShowCase> {};

TEST_P(EncoderWindowShowState, FollowsTheRunsShowState) {
    LaunchScript("echo working; exec sleep 30", GetParam().showState);
    ASSERT_EQ(LameWindows().size(), 1);
    QWidget* window = LameWindows().front();
    EXPECT_EQ(window->isVisible(), GetParam().visible);
    EXPECT_EQ(window->isMinimized(), GetParam().minimized);
    if (GetParam().takesFocus) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    } else if (QGuiApplication::platformName() != "offscreen") {
        QTest::qWait(300);
        EXPECT_EQ(QApplication::activeWindow(), &mainWindow);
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
    [](const testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

TEST_F(EncoderWindowsTest, ClosesWhenTheEncoderEnds) {
    const RunId run = LaunchScript("echo done", ShowState::Restore);
    ASSERT_EQ(LameWindows().size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(run); }, kTimeoutMs));
    EXPECT_EQ(launcher.Outcome(run), RunOutcome::Succeeded);
    EXPECT_TRUE(LameWindows().isEmpty());
}

TEST_F(EncoderWindowsTest, ClosingTheWindowByHandStopsItsRun) {
    const RunId stopped = LaunchScript("echo working; exec sleep 30", ShowState::Restore);
    const RunId other = LaunchScript("echo working; exec sleep 30", ShowState::Restore);
    ASSERT_EQ(LameWindows().size(), 2);
    QWidget* window = LameWindows().front();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownText(window) == "working"; }, kTimeoutMs));
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(stopped) || Ended(other); }, kTimeoutMs));
    const RunId ended = Ended(stopped) ? stopped : other;
    EXPECT_EQ(launcher.Outcome(ended), RunOutcome::Failed);
    EXPECT_EQ(LameWindows().size(), 1);
    QTest::qWait(200);
    EXPECT_FALSE(Ended(ended == stopped ? other : stopped));
}

TEST_F(EncoderWindowsTest, ABatchKeepsTheSourceOfARunStoppedByHand) {
    const std::string source = dir.File("song.wav");
    WriteWav(source);
    // Leaves a partial output behind, as an encoder stopped halfway does.
    TestBatchHost host;
    host.command =
        CommandLine::Command(WriteEncoder("printf half > \"$2\"; echo working; exec sleep 30"), "");
    host.replaceOriginal = true;
    LfnServices services;
    BatchEngine engine(services, launcher, host);
    engine.BeginBatch(source);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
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
    EXPECT_FALSE(Exists(dir.File("song.mp3")));
}

TEST_F(EncoderWindowsTest, ShowsTheRealEncodersProgress) {
    const std::string wav = dir.File("tone.wav");
    WriteWav(wav, {.milliseconds = 20000});
    std::vector<int> percents;
    QString timeLeft;
    QString text;
    // Connected after the windows, so each call sees what the window has just been fed.
    QObject::connect(&launcher, &ProcessLauncher::RunOutput, [&] {
        QWidget* window = LameWindows().front();
        percents.push_back(window->findChild<QProgressBar*>()->value());
        timeLeft = window->findChild<QLabel*>()->text();
        text = ShownText(window);
    });
    const RunId run = launcher.Launch({"lame", {wav}, 0, ShowState::ShowNoActivate});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(run); }, kTimeoutMs));
    EXPECT_EQ(launcher.Outcome(run), RunOutcome::Succeeded);
    EXPECT_TRUE(Exists(dir.File("tone.mp3")));
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(timeLeft, "time left: 0:00");
    EXPECT_TRUE(text.contains("Writing LAME Tag...done")) << text.toStdString();
    EXPECT_FALSE(text.contains('\x1b') || text.contains('\r')) << text.toStdString();
    EXPECT_TRUE(LameWindows().isEmpty());
}

}  // namespace
