// The program's windows on a real Wayland compositor: the states that would resize a window of
// fixed size, asked for by the program or set by the compositor itself, are answered without a
// protocol error and leave its size as it was; on a laptop's output the main window fits, at the
// reference font and at large ones, with every text whole; a window closed as it draws is torn
// down only once the compositor has answered its frame, and closes all the same when the
// compositor no longer answers.
#include <gtest/gtest.h>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QTest>

#include "TempDir.h"
#include "ToplevelEnds.h"
#include "Weston.h"
#include "XServer.h"

namespace {

constexpr int kWaitMs = 60000;

struct HelperRun {
    int exitCode = -1;
    QStringList lines;  // "LABEL WIDTHxHEIGHT STATE", then "done"
    QString errors;
};

// `fontDpi`, where given, is the font resolution Qt takes with no other scaling, as a large font
// is set.
HelperRun RunHelper(const Weston& weston, const QString& kind, int fontDpi = 0) {
    // The program keeps its profile here.
    const TempDir config;
    QProcessEnvironment environment = weston.Environment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.Path()));
    if (fontDpi != 0) {
        environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
        environment.insert(QStringLiteral("QT_FONT_DPI"), QString::number(fontDpi));
    }
    QProcess helper;
    helper.setProcessEnvironment(environment);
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

QSize SizeOf(const QString& text) {
    return {text.section(u'x', 0, 0).toInt(), text.section(u'x', 1, 1).toInt()};
}

// On a laptop's output of 1366x768 at the reference font, at large fonts as Qt takes them through
// its font resolution alone (171 and 213 dpi make its 9 pt as large as 16 and 20 pt), and scaled
// by 2 as a desktop's scaling sets it: the window and the title bar Qt draws for it fit the
// output with every text whole, at the table's own size for the reference font and as large as
// the output's height allows otherwise.
TEST(FrameStatesTest, OnALaptopsOutputTheWindowAndItsTitleBarFitWithEveryTextWhole) {
    const struct {
        const char* label;
        int scale;
        int fontDpi;
    } kDesktops[] = {
        {"9 pt", 1, 0},
        {"16 pt", 1, 171},
        {"20 pt", 1, 213},
        {"scaled by 2", 2, 0},
    };
    for (const auto& desktop : kDesktops) {
        SCOPED_TRACE(desktop.label);
        const QSize output = QSize(1366, 768) / desktop.scale;
        const Weston weston(QString(), desktop.scale, output);
        ASSERT_TRUE(weston.Running()) << weston.Log().toStdString();
        const HelperRun run = RunHelper(weston, QStringLiteral("fit"), desktop.fontDpi);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const std::string shown = run.lines.value(0).toStdString();
        const QStringList fit = run.lines.value(0).split(u' ');
        ASSERT_EQ(fit.size(), 4) << run.lines.join(u'\n').toStdString();
        const QSize window = SizeOf(fit[1]);
        const QSize frame = SizeOf(fit[2]);
        EXPECT_EQ(SizeOf(fit[3]), output) << shown;
        EXPECT_LE(frame.width(), output.width()) << shown;
        EXPECT_LE(frame.height(), output.height()) << shown;
        // Every text whole: no "cut" line before "done".
        EXPECT_EQ(run.lines.mid(1).join(u'\n').toStdString(), "done");
        if (desktop.scale == 1 && desktop.fontDpi == 0) {
            EXPECT_EQ(window, QSize(741, 448)) << shown;
        } else {
            // Less the room kept for a frame: not held at the reference size.
            EXPECT_GT(window.height(), output.height() - 60) << shown;
        }
    }
}

// Closed just after it drew, the program's window is torn down only once the compositor has
// answered that frame: Qt's Wayland plugin aborts the program when its frame thread handles that
// answer while the window's thread tears the window down.
TEST(FrameStatesTest, AWindowClosedAsItDrawsIsTornDownOnlyOnceItsFrameIsAnswered) {
    const Weston weston;
    ASSERT_TRUE(weston.Running()) << weston.Log().toStdString();
    QProcessEnvironment environment = weston.Environment();
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    environment.insert(QStringLiteral("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT"), QStringLiteral("0"));
    const TempDir config;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config.Path()));
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(ONDRIX_FRAME_STATES_HELPER), {QStringLiteral("close")});
    ASSERT_TRUE(helper.waitForFinished(kWaitMs));
    const QString log = QString::fromLocal8Bit(helper.readAllStandardError());
    EXPECT_EQ(helper.exitCode(), 0) << log.right(2000).toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed(), u"done");
    const std::vector<ToplevelEnd> ends = ToplevelEnds(log);
    ASSERT_EQ(ends.size(), 1U) << log.right(2000).toStdString();
    EXPECT_TRUE(WaitedForItsFrame(ends.front())) << ends.front().unansweredMs << " ms\n"
                                                 << log.right(2000).toStdString();
}

// The boxes end likewise, on a click of theirs or through their title bar, each with the answer
// it gives without the wait: OK (1) or Cancel (2) of the about box, OK (0x400) or, as Escape,
// Cancel (0x400000) of a question, and a file (1) or none (0) of the file dialog.
TEST(FrameStatesTest, ABoxEndedAsItDrawsGivesItsAnswerOnceItsFrameIsAnswered) {
    const Weston weston;
    ASSERT_TRUE(weston.Running()) << weston.Log().toStdString();
    QProcessEnvironment environment = weston.Environment();
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    environment.insert(QStringLiteral("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT"), QStringLiteral("0"));
    // The compositor has no seat, and Qt's Wayland text input then fails on the file dialog's
    // focused name; a desktop always has one.
    environment.insert(QStringLiteral("QT_IM_MODULE"), QStringLiteral("compose"));
    const struct {
        const char* kind;
        int answer;
    } kBoxes[] = {
        {"close about", 1},
        {"close about by its frame", 2},
        {"close message", 0x400},
        {"close message by its frame", 0x400000},
        {"close file open", 1},
        {"close file", 0},
        {"close file by its frame", 0},
    };
    for (const auto& box : kBoxes) {
        SCOPED_TRACE(box.kind);
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(ONDRIX_FRAME_STATES_HELPER), {QString::fromLatin1(box.kind)});
        ASSERT_TRUE(helper.waitForFinished(kWaitMs));
        const QString log = QString::fromLocal8Bit(helper.readAllStandardError());
        EXPECT_EQ(helper.exitCode(), 0) << log.right(2000).toStdString();
        EXPECT_EQ(helper.readAllStandardOutput().trimmed().toStdString(),
                  "answer " + std::to_string(box.answer));
        const std::vector<ToplevelEnd> ends = ToplevelEnds(log);
        ASSERT_EQ(ends.size(), 1U) << log.right(2000).toStdString();
        EXPECT_TRUE(WaitedForItsFrame(ends.front())) << ends.front().unansweredMs << " ms\n"
                                                     << log.right(2000).toStdString();
    }
}

// A compositor that no longer answers leaves the window to close all the same: Qt's Wayland
// plugin gives up on the answer after 100 ms unless told not to, and the close after a second.
TEST(FrameStatesTest, AWindowClosesWhenTheCompositorNoLongerAnswers) {
    for (const char* frameTimeout : {"100", "0"}) {
        SCOPED_TRACE(frameTimeout);
        Weston weston;
        ASSERT_TRUE(weston.Running()) << weston.Log().toStdString();
        QProcessEnvironment environment = weston.Environment();
        environment.insert(QStringLiteral("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT"),
                           QString::fromLatin1(frameTimeout));
        const TempDir config;
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString(config.Path()));
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(ONDRIX_FRAME_STATES_HELPER),
                     {QStringLiteral("close unanswered")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return helper.canReadLine(); }, kWaitMs));
        ASSERT_TRUE(helper.readLine().startsWith("shown ")) << helper.readAll().toStdString();

        weston.Stop();
        helper.write("\n");
        const bool ended = helper.waitForFinished(kWaitMs);
        weston.Continue();
        ASSERT_TRUE(ended);
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        EXPECT_EQ(helper.readAllStandardOutput().trimmed(), "done");
    }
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
