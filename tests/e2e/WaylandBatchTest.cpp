// A batch of several encoders at once on a real Wayland compositor, run by the program itself
// with the real encoder: its one LAME window is shown and fits a laptop's output scaled by 2, its
// rows and its batch bar follow the batch to its end, "stop" keeps every source, and the program
// ends cleanly either way, each window torn down only once its last frame is answered.
#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "ToplevelEnds.h"
#include "WavWriter.h"
#include "Weston.h"

namespace {

constexpr int kWaitMs = 180000;
constexpr int kJobs = 3;

struct HelperRun {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

class WaylandBatchTest : public testing::Test {
  protected:
    WaylandBatchTest() {
        for (const char* folder : {"config/ondrix", "wavs"}) {
            std::filesystem::create_directories(home_.File(folder));
        }
        std::ofstream(home_.File("config/ondrix/ondrix.ini")) << "[Ondrix]\nJobs=" << kJobs << "\n";
    }

    std::string Wav(const std::string& name) const { return home_.File("wavs/" + name); }
    // The folder's files by name, blank-separated.
    std::string Left() const {
        return QDir(QString::fromStdString(home_.File("wavs")))
            .entryList(QDir::Files, QDir::Name)
            .join(u' ')
            .toStdString();
    }

    HelperRun Convert(const QStringList& how) const {
        QProcessEnvironment environment = weston_.Environment();
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home_.Path()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString(home_.File("config")));
        // No desktop session bus is reached, and none is launched.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QString::fromStdString("unix:path=" + home_.File("no-bus")));
        // Its log of the protocol tells how its windows ended.
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        environment.insert(QStringLiteral("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT"),
                           QStringLiteral("0"));
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(ONDRIX_WAYLAND_BATCH_HELPER),
                     QStringList{QString::fromStdString(home_.File("wavs"))} + how);
        EXPECT_TRUE(helper.waitForFinished(kWaitMs)) << "the program did not end";
        return {
            helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1,
            QString::fromLocal8Bit(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromLocal8Bit(helper.readAllStandardError())};
    }

    // The program ended by itself once its window was closed, without a protocol error, after
    // its batch had shown itself within the output with Qt's title bar; the LAME window and the
    // main window were each torn down only once the compositor had answered their last frame.
    static void ExpectShownAndEndedCleanly(const HelperRun& run) {
        EXPECT_EQ(run.exitCode, 0) << run.errors.right(4000).toStdString();
        EXPECT_FALSE(run.errors.contains(QStringLiteral("Protocol error")))
            << run.errors.right(4000).toStdString();
        const std::vector<ToplevelEnd> ends = ToplevelEnds(run.errors);
        EXPECT_EQ(ends.size(), 2U);
        for (const ToplevelEnd& end : ends) {
            EXPECT_TRUE(WaitedForItsFrame(end))
                << end.toplevel.toStdString() << ": " << end.unansweredMs << " ms";
        }
        EXPECT_TRUE(run.lines.contains(QStringLiteral("ended")))
            << run.lines.join(u'\n').toStdString();
        const QRegularExpressionMatch fit =
            QRegularExpression(QStringLiteral(R"(^fit (\d+)x(\d+) (\d+)x(\d+)$)"))
                .match(run.lines.filter(QStringLiteral("fit ")).value(0));
        ASSERT_TRUE(fit.hasMatch()) << run.lines.join(u'\n').toStdString();
        EXPECT_EQ(QSize(fit.captured(3).toInt(), fit.captured(4).toInt()), QSize(683, 384));
        EXPECT_LE(fit.captured(1).toInt(), fit.captured(3).toInt());
        EXPECT_LE(fit.captured(2).toInt(), fit.captured(4).toInt());
    }
    static int MostRows(const HelperRun& run) {
        int most = 0;
        for (const QString& line : run.lines) {
            if (line.startsWith(QStringLiteral("rows "))) {
                most = std::max(most, line.section(u' ', 1).toInt());
            }
        }
        return most;
    }

    // A laptop's output of 1366x768 scaled by 2, as a desktop's scaling sets it.
    const Weston weston_{QString(), 2, QSize(683, 384)};
    const TempDir home_;
};

TEST_F(WaylandBatchTest, TheBatchWindowFollowsTheBatchToItsEnd) {
    ASSERT_TRUE(weston_.Running()) << weston_.Log().toStdString();
    for (int i = 1; i <= 6; ++i) {
        WriteWav(Wav(std::to_string(i) + ".wav"), {.milliseconds = 30000});
    }
    const HelperRun run = Convert({});
    ExpectShownAndEndedCleanly(run);
    EXPECT_EQ(MostRows(run), kJobs) << run.lines.join(u'\n').toStdString();
    EXPECT_TRUE(run.lines.contains(QStringLiteral("rows 0")))
        << run.lines.join(u'\n').toStdString();
    EXPECT_TRUE(
        run.lines.filter(QStringLiteral("closed "))
            .value(0)
            .startsWith(QStringLiteral("closed 6 of 6 files done, time left: 0:00 | 6 of 6 files")))
        << run.lines.join(u'\n').toStdString();
    EXPECT_EQ(Left(), "1.mp3 2.mp3 3.mp3 4.mp3 5.mp3 6.mp3");
}

// Three files long enough to be stopped midway, three that are never begun.
TEST_F(WaylandBatchTest, StopKeepsEverySourceAndTheProgramEndsCleanly) {
    ASSERT_TRUE(weston_.Running()) << weston_.Log().toStdString();
    for (int i = 1; i <= 6; ++i) {
        WriteWav(Wav(std::to_string(i) + ".wav"), {.milliseconds = i <= kJobs ? 300000 : 1000});
    }
    const HelperRun run = Convert({QStringLiteral("stop")});
    ExpectShownAndEndedCleanly(run);
    EXPECT_TRUE(run.lines.contains(QStringLiteral("stopped")))
        << run.lines.join(u'\n').toStdString();
    EXPECT_EQ(MostRows(run), kJobs) << run.lines.join(u'\n').toStdString();
    // The files stopped midway are not counted done, as the summary has it.
    EXPECT_TRUE(run.lines.filter(QStringLiteral("closed "))
                    .value(0)
                    .startsWith(QStringLiteral("closed 0 of 6 files done")))
        << run.lines.join(u'\n').toStdString();
    EXPECT_EQ(Left(), "1.wav 1.wav.mp3 2.wav 2.wav.mp3 3.wav 3.wav.mp3 4.wav 5.wav 6.wav");
}

}  // namespace
