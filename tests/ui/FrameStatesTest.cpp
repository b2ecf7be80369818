// The program's windows on a real Wayland compositor: the states that would resize a window of
// fixed size are answered without a protocol error and leave its size as it was.
#include <gtest/gtest.h>
#include <QProcess>
#include <QStringList>

#include "TempDir.h"
#include "Weston.h"

namespace {

constexpr int kWaitMs = 60000;

struct HelperRun {
    int exitCode = -1;
    QStringList lines;  // "LABEL WIDTHxHEIGHT", then "done"
    QString errors;
};

HelperRun RunHelper(const Weston& weston, const QString& kind) {
    // The program keeps its profile here.
    const TempDir config;
    QProcess helper;
    helper.setProcessEnvironment(weston.Environment());
    helper.start(QStringLiteral(ONDRIX_FRAME_STATES_HELPER), {kind});
    EXPECT_TRUE(helper.waitForFinished(kWaitMs)) << kind.toStdString();
    return {helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1,
            QString::fromLocal8Bit(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromLocal8Bit(helper.readAllStandardError())};
}

QString SizeOf(const QString& line) {
    return line.section(u' ', 1);
}

TEST(FrameStatesTest, AWindowOfFixedSizeStaysAsItIsWhateverStateIsAskedFor) {
    const Weston weston;
    ASSERT_TRUE(weston.Running()) << weston.Log().toStdString();
    const struct {
        const char* kind;
        bool fixed;
    } kWindows[] = {
        // The program itself, which must also end once its window is closed.
        {"main", true},
        {"about", true},
        {"message", true},
        // It can be resized, so it may grow; it must only live on.
        {"lame", false},
    };
    for (const auto& window : kWindows) {
        SCOPED_TRACE(window.kind);
        const HelperRun run = RunHelper(weston, QString::fromLatin1(window.kind));
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains(QStringLiteral("Protocol error")))
            << run.errors.toStdString();
        ASSERT_EQ(run.lines.size(), 6) << run.lines.join(u'\n').toStdString();
        EXPECT_EQ(run.lines.last(), QStringLiteral("done"));
        if (!window.fixed) {
            continue;
        }
        for (const QString& line : run.lines.mid(1, 4)) {
            EXPECT_EQ(SizeOf(line), SizeOf(run.lines.first())) << line.toStdString();
        }
    }
}

}  // namespace
