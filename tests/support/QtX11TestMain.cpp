// Test entry for widget tests on a real X server: a virtual one of the test's own with a window
// manager, so that windows are activated, minimized and restored as on a desktop.
#include <gtest/gtest.h>
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "DesktopEnvironment.h"
#include "XServer.h"

int main(int argc, char** argv) {
    ClearDesktopEnvironment();
    const XServer server(XServer::WindowManager::Openbox);
    if (!server.Running()) {
        std::fputs("no virtual X server with a window manager\n", stderr);
        return 1;
    }
    setenv("DISPLAY", server.Display().toLocal8Bit().constData(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Without any address the bus library tries to launch a session bus for the display, which
    // fails and leaks on the way; the tests bring their own buses.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ondrix-test-no-bus", 1);
    // The file dialogs are Qt's own widgets, which the tests can fill in.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
