// Test entry for widget tests: Qt's offscreen platform, so no display is needed, with one screen
// of the size the test binary is built for (a large one unless it says otherwise). The file
// dialogs are Qt's own widgets, which the tests can fill in.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryFile>
#include <cstdlib>

#include "DesktopEnvironment.h"

#ifndef ONDRIX_TEST_SCREEN
#define ONDRIX_TEST_SCREEN 2560, 1440
#endif
// Device pixels to a pixel of the windows, as a desktop's scaling sets it; the platform counts
// the screen's size in the windows' pixels.
#ifndef ONDRIX_TEST_SCREEN_DPR
#define ONDRIX_TEST_SCREEN_DPR 1
#endif

namespace {

// The platform's description of its screens, read as the application is made.
QByteArray ScreenConfiguration(int width, int height, double dpr) {
    return QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1,
                           "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": %3}]})")
        .arg(int(width / dpr))
        .arg(int(height / dpr))
        .arg(dpr)
        .toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
    ClearDesktopEnvironment();
    QTemporaryFile screens;
    if (!screens.open() ||
        screens.write(ScreenConfiguration(ONDRIX_TEST_SCREEN, ONDRIX_TEST_SCREEN_DPR)) < 0 ||
        !screens.flush()) {
        return 1;
    }
    setenv("QT_QPA_PLATFORM",
           qPrintable(QStringLiteral("offscreen:configfile=") + screens.fileName()), 1);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
