// A helper that a Wayland test starts: opens one of the program's windows on the compositor it
// is given, asks for the states that would resize it, one after the other, and prints the
// window's size after each once the compositor and Qt have answered it. A protocol error ends it
// with status 1 (Qt's own exit); the last line it prints is "done".
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

#include "EncoderWindow.h"
#include "ProcessLauncher.h"
#include "ShowMessageBox.h"
#include "TAboutDialog.h"
#include "TMainWindow.h"

namespace {

constexpr int kWaitMs = 20000;

// Returns once the compositor has handled every request sent before; false after an error.
bool Roundtrip() {
    auto* display = static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    // A queue of its own, so that Qt's events stay on Qt's queue for Qt to handle.
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_callback* done = wl_display_sync(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
    wl_callback_destroy(done);
    wl_event_queue_destroy(queue);
    return answered && wl_display_get_error(display) == 0;
}

// The compositor answers a request with a configuration, which Qt takes and acknowledges,
// which the compositor checks against the window's next frame: each round carries one step.
void Settle(QWidget& window) {
    for (int round = 0; round < 3; ++round) {
        if (!Roundtrip()) {
            std::fputs("protocol error\n", stdout);
            std::exit(1);
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        window.repaint();
    }
}

void PrintSize(const char* label, const QWidget& window) {
    std::printf("%s %dx%d\n", label, window.width(), window.height());
    std::fflush(stdout);
}

// The requests: the window's own calls, and the one Qt's title bar makes for its maximize
// button and a double click on the title.
const std::pair<const char*, std::function<void(QWidget&)>> kRequests[] = {
    {"showMaximized", [](QWidget& window) { window.showMaximized(); }},
    {"showFullScreen", [](QWidget& window) { window.showFullScreen(); }},
    {"setWindowState", [](QWidget& window) { window.setWindowState(Qt::WindowMaximized); }},
    {"titleBar",
     [](QWidget& window) {
         QWindow* handle = window.windowHandle();
         handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
     }},
};

void AskForStates(QWidget& window) {
    if (!QTest::qWaitForWindowExposed(&window, kWaitMs)) {
        std::fputs("not exposed\n", stdout);
        std::exit(2);
    }
    Settle(window);
    PrintSize("shown", window);
    // Each from the normal state, as a user would ask for it.
    for (const auto& [label, request] : kRequests) {
        request(window);
        Settle(window);
        PrintSize(label, window);
        window.showNormal();
        Settle(window);
    }
    std::puts("done");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    ProcessLauncher launcher;
    // Each window goes when the application closes it on quitting.
    QWidget* window = nullptr;
    if (kind == QStringLiteral("main")) {
        window = new TMainWindow(QStringLiteral("Ondrix"),
                                 QDir::temp().filePath(QStringLiteral("ondrix.ini")),
                                 QDBusConnection(QStringLiteral("no-bus")));
    } else if (kind == QStringLiteral("about")) {
        window = new TAboutDialog(nullptr);
    } else if (kind == QStringLiteral("lame")) {
        window = new EncoderWindow(launcher, kNoRun);
    }
    if (window != nullptr) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QTimer::singleShot(0, [&] {
            AskForStates(*window);
            app.quit();
        });
        return app.exec();
    }
    // A message box runs its own loop: the requests go to it once it is open.
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        AskForStates(*box);
        box->close();
    });
    ShowMessageBox(nullptr, QStringLiteral("a message"));
    return 0;
}
