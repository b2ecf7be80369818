// The program's windows on a real Wayland compositor: the states that would resize a window of
// fixed size, asked for by the program or set by the compositor itself, are answered without a
// protocol error and leave its size as it was.
#include <gtest/gtest.h>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QTest>

#include "TempDir.h"
#include "Weston.h"
#include "XServer.h"

namespace {

constexpr int kWaitMs = 60000;

struct HelperRun {
    int exitCode = -1;
    QStringList lines;  // "LABEL WIDTHxHEIGHT STATE", then "done"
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

std::string SizeAndState(const QString& line) {
    return line.section(u' ', 1).toStdString();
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
            EXPECT_EQ(SizeAndState(line), SizeAndState(run.lines.first())) << line.toStdString();
        }
    }
}

// On a laptop's output of 1366x768 scaled by 2, as a desktop's scaling sets it, the window and
// the title bar Qt draws for it fit the output, below the table's own size, with every text whole.
TEST(FrameStatesTest, OnAScaledOutputTheWindowAndItsTitleBarFitWithEveryTextWhole) {
    const Weston weston(QString(), 2, QSize(683, 384));
    ASSERT_TRUE(weston.Running()) << weston.Log().toStdString();
    const HelperRun run = RunHelper(weston, QStringLiteral("fit"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines.size(), 2) << run.lines.join(u'\n').toStdString();
    const QStringList fit = run.lines.first().split(u' ');
    ASSERT_EQ(fit.size(), 4) << run.lines.first().toStdString();
    const auto size = [](const QString& text) {
        return QSize(text.section(u'x', 0, 0).toInt(), text.section(u'x', 1, 1).toInt());
    };
    const QSize frame = size(fit[1]);
    const QSize screen = size(fit[2]);
    EXPECT_EQ(screen, QSize(683, 384));
    EXPECT_LE(frame.width(), screen.width());
    EXPECT_LE(frame.height(), screen.height());
    EXPECT_EQ(fit[3], QStringLiteral("0")) << "texts cut short";
}

// Runs xdotool on the server, as a user's keys reach the compositor in its window there.
bool Xdotool(const XServer& server, const QStringList& arguments, QString* output = nullptr) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(server.Environment());
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(kWaitMs) || xdotool.exitCode() != 0) {
        return false;
    }
    if (output != nullptr) {
        *output = QString::fromLocal8Bit(xdotool.readAllStandardOutput()).section(u'\n', 0, 0);
    }
    return true;
}

// weston maximizes the window with the keyboard focus on Super+Shift+M, whatever its size hints
// say, and checks the next frame against the size it configured.
TEST(FrameStatesTest, TheCompositorsOwnMaximizeLeavesTheProgramRunningAtItsSize) {
    const XServer server;
    ASSERT_TRUE(server.Running());
    const Weston weston(server.Display());
    ASSERT_TRUE(weston.Running()) << weston.Log().toStdString();
    // The compositor's window has the X server's keyboard before the program starts, so that the
    // keyboard's focus moves no more once the program's window has it.
    QString compositor;
    ASSERT_TRUE(Xdotool(
        server,
        {QStringLiteral("search"), QStringLiteral("--classname"), QStringLiteral("^weston")},
        &compositor));
    ASSERT_TRUE(
        Xdotool(server, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), compositor}));
    QProcess helper;
    helper.setProcessEnvironment(weston.Environment());
    helper.start(QStringLiteral(ONDRIX_FRAME_STATES_HELPER), {QStringLiteral("compositor")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return helper.canReadLine(); }, kWaitMs));
    const QString shown = QString::fromLocal8Bit(helper.readLine()).trimmed();
    ASSERT_TRUE(shown.startsWith(QStringLiteral("shown "))) << shown.toStdString();

    ASSERT_TRUE(Xdotool(server, {QStringLiteral("key"), QStringLiteral("super+shift+m")}));

    ASSERT_TRUE(helper.waitForFinished(kWaitMs));
    const QString errors = QString::fromLocal8Bit(helper.readAllStandardError());
    EXPECT_EQ(helper.exitCode(), 0) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("Protocol error"))) << errors.toStdString();
    const QStringList lines =
        QString::fromLocal8Bit(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    EXPECT_EQ(SizeAndState(lines.first()), SizeAndState(shown));
    EXPECT_EQ(lines.last(), QStringLiteral("done"));
}

}  // namespace
