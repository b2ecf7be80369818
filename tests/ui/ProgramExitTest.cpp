// Which platforms end the program without Qt's teardown, told by a real process on a real
// Wayland compositor: every Wayland plugin does, whatever its variant's name.
#include <gtest/gtest.h>
#include <QProcess>

#include "Weston.h"

namespace {

constexpr int kWaitMs = 60000;

TEST(ProgramExitTest, EveryWaylandPlatformEndsWithoutTheTeardown) {
    const Weston weston;
    ASSERT_TRUE(weston.Running()) << weston.Log().toStdString();
    const struct {
        const char* platform;
        const char* expected;
    } kCases[] = {
        {"wayland", "exit now"},
        {"wayland-egl", "exit now"},
        {"offscreen", "teardown"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.platform);
        QProcessEnvironment environment = weston.Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        QProcess helper;
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(ONDRIX_PROGRAM_EXIT_HELPER));
        ASSERT_TRUE(helper.waitForFinished(kWaitMs));
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        EXPECT_EQ(helper.readAllStandardOutput().trimmed().toStdString(), c.expected);
    }
}

}  // namespace
