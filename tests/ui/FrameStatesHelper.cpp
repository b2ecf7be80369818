// A helper that a Wayland test starts: opens one of the program's windows, or runs the program
// itself, on the compositor it is given, asks for the states that would resize the window, one
// after the other (or, as "compositor", waits for the compositor to set one), and prints the
// window's size and state after each once the compositor and Qt have answered it, then closes
// the window; as "fit", it prints how the window fits instead, and as "close" ("close
// unanswered"), it only draws once more before the close (with the compositor stopped); as
// "close about" and the like, it ends a box as the user does and prints its answer. A protocol
// error ends it with status 1 (Qt's own exit); the last line it prints is "done".
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <utility>

#include "CloseAfterFrame.h"
#include "EncoderWindow.h"
#include "FileDialog.h"
#include "ProcessLauncher.h"
#include "ProgramExit.h"
#include "ShowMessageBox.h"
#include "TAboutDialog.h"
#include "TFrontApp.h"
#include "TMainWindow.h"
#include "TextFitsBox.h"

namespace {

constexpr int kWaitMs = 20000;

// Ends the helper with status 2 unless the window is exposed in time.
void AwaitExposed(QWidget& window) {
    if (!QTest::qWaitForWindowExposed(&window, kWaitMs)) {
        std::fputs("not exposed\n", stdout);
        std::exit(2);
    }
}

// Returns once the compositor has answered every request sent before and Qt has handled what
// came back before that answer; false after an error. The answer comes on Qt's own queue, read
// and handled by Qt's own loop: a read of this thread's own could wait for Qt's reading thread
// while that thread waits for this one.
bool Roundtrip() {
    auto* display = static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    static const wl_callback_listener kListener = {
        [](void* answered, wl_callback* callback, uint32_t) {
            *static_cast<bool*>(answered) = true;
            wl_callback_destroy(callback);
        }};
    bool answered = false;
    wl_callback_add_listener(wl_display_sync(display), &kListener, &answered);
    if (!QTest::qWaitFor([&] { return answered; }, kWaitMs)) {
        std::fputs("no answer from the compositor\n", stdout);
        std::exit(3);
    }
    return wl_display_get_error(display) == 0;
}

// The compositor answers a request with a configuration, which Qt takes and acknowledges,
// which the compositor checks against the window's next frame: each round carries one step.
void Settle(QWidget& window) {
    for (int round = 0; round < 3; ++round) {
        if (!Roundtrip()) {
            std::fputs("protocol error\n", stdout);
            std::exit(1);
        }
        window.repaint();
    }
}

// "LABEL WIDTHxHEIGHT STATE", the state as the compositor and Qt left it.
void PrintSize(const char* label, const QWidget& window) {
    const Qt::WindowStates states = window.windowHandle()->windowStates();
    const char* state = states & Qt::WindowFullScreen  ? "full-screen"
                        : states & Qt::WindowMaximized ? "maximized"
                                                       : "normal";
    std::printf("%s %dx%d %s\n", label, window.width(), window.height(), state);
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
    AwaitExposed(window);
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

// Waits for the compositor to maximize the window on its own, as weston does on Super+Shift+M,
// which the test presses once this prints "shown": the window draws a frame as soon as the event
// loop comes round, as a tick's repaint may, and prints its size once that has settled.
void AwaitCompositorsState(QWidget& window) {
    // The compositor's keys go to the window with the keyboard's focus.
    if (!QTest::qWaitForWindowExposed(&window, kWaitMs) ||
        !QTest::qWaitFor([&] { return window.isActiveWindow(); }, kWaitMs)) {
        std::fputs("not exposed and active\n", stdout);
        std::exit(2);
    }
    Settle(window);
    PrintSize("shown", window);
    bool asked = false;
    QObject::connect(window.windowHandle(), &QWindow::windowStateChanged,
                     [&](Qt::WindowState state) {
                         if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
                             asked = true;
                             QTimer::singleShot(0, &window, [&window] { window.repaint(); });
                         }
                     });
    if (!QTest::qWaitFor([&] { return asked; }, kWaitMs)) {
        std::fputs("no state from the compositor\n", stdout);
        std::exit(4);
    }
    Settle(window);
    PrintSize("compositor", window);
    std::puts("done");
    std::fflush(stdout);
}

// Prints how the program's window fits the screen it opened on: "fit WINDOW FRAME SCREEN", the
// window, the window with Qt's own title bar and the screen's free area as WIDTHxHEIGHT, then
// "cut TEXT" for each text cut short.
void PrintFit(QWidget& window) {
    AwaitExposed(window);
    Settle(window);
    const QRect frame = window.frameGeometry();
    const QRect screen = window.screen()->availableGeometry();
    std::printf("fit %dx%d %dx%d %dx%d\n", window.width(), window.height(), frame.width(),
                frame.height(), screen.width(), screen.height());
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!TextFitsBox(control)) {
            std::printf("cut %s\n", qPrintable(control->property("text").toString()));
        }
    }
    std::puts("done");
    std::fflush(stdout);
}

// Draws a frame just before the window is closed, as a click on its title bar's close button
// may: the compositor answers that frame only after the close has begun.
void DrawLastFrame(QWidget& window) {
    AwaitExposed(window);
    window.repaint();
    std::puts("done");
    std::fflush(stdout);
}

// Once the window has settled, says "shown" and waits for a line on its input, for the test to
// stop the compositor meanwhile; then draws once more before the close. No answer comes to
// that frame.
void DrawLastFrameUnanswered(QWidget& window) {
    AwaitExposed(window);
    Settle(window);
    PrintSize("shown", window);
    std::string line;
    std::getline(std::cin, line);
    window.repaint();
    std::puts("done");
    std::fflush(stdout);
}

// Draws once more and ends the shown box as the user does: with a click on the button `find`
// gives, or, with no `find`, through its title bar, as the compositor closes a window.
void DrawThenEnd(QWidget& box, const std::function<QAbstractButton*()>& find) {
    AwaitExposed(box);
    box.repaint();
    if (find) {
        QTest::mouseClick(find(), Qt::LeftButton);
    } else {
        box.windowHandle()->close();
    }
}

// `find`, unless the box is to end through its title bar.
std::function<QAbstractButton*()> ClickOn(bool byFrame, std::function<QAbstractButton*()> find) {
    return byFrame ? nullptr : std::move(find);
}

// Runs the box the kind names ("close about", "close message", "close file", each also "... by
// its frame", and "close file open") and prints "answer N", what its run returned.
int EndBox(const QString& kind) {
    const bool byFrame = kind.endsWith(QStringLiteral(" by its frame"));
    int answer = -1;
    if (kind.startsWith(QStringLiteral("close about"))) {
        TAboutDialog about(nullptr);
        QTimer::singleShot(0, [&] {
            DrawThenEnd(about, ClickOn(byFrame, [&] {
                            return about.findChild<QAbstractButton*>(QStringLiteral("okButton"));
                        }));
        });
        answer = about.exec();
    } else if (kind.startsWith(QStringLiteral("close message"))) {
        QTimer::singleShot(0, [byFrame] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            DrawThenEnd(*box, ClickOn(byFrame, [box] { return box->button(QMessageBox::Ok); }));
        });
        answer = ShowMessageBox(nullptr, QStringLiteral("a question"), QMessageBox::Question,
                                QMessageBox::Ok | QMessageBox::Cancel);
    } else if (kind.startsWith(QStringLiteral("close file"))) {
        // "close file open" opens a file of its own; the others cancel.
        const bool open = kind == QStringLiteral("close file open");
        QTemporaryFile file;
        FileDialog dialog(nullptr, QStringLiteral("a file"), QDir::tempPath());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (open && file.open()) {
            dialog.selectFile(file.fileName());
        }
        QTimer::singleShot(0, [&] {
            DrawThenEnd(dialog, ClickOn(byFrame, [&]() -> QAbstractButton* {
                            return dialog.findChild<QDialogButtonBox*>()->button(
                                open ? QDialogButtonBox::Open : QDialogButtonBox::Cancel);
                        }));
        });
        answer = dialog.exec();
    }
    std::printf("answer %d\n", answer);
    return 0;
}

// The program itself, as it starts with no file to open, ended as a user ends it: by closing
// its window, after which it leaves Qt's Wayland connection the way it always does.
int RunProgram(char* program, void (*exercise)(QWidget&)) {
    int argc = 1;
    char* argv[] = {program, nullptr};
    TFrontApp app(argc, argv);
    QTimer::singleShot(0, [exercise] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TMainWindow*>(window) != nullptr) {
                exercise(*window);
                window->close();
            }
        }
    });
    return app.Run();
}

}  // namespace

int main(int argc, char** argv) {
    const QString kind = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (kind == QStringLiteral("main")) {
        return RunProgram(argv[0], AskForStates);
    }
    if (kind == QStringLiteral("fit")) {
        return RunProgram(argv[0], PrintFit);
    }
    if (kind == QStringLiteral("compositor")) {
        return RunProgram(argv[0], AwaitCompositorsState);
    }
    if (kind == QStringLiteral("close")) {
        return RunProgram(argv[0], DrawLastFrame);
    }
    if (kind == QStringLiteral("close unanswered")) {
        return RunProgram(argv[0], DrawLastFrameUnanswered);
    }
    QApplication app(argc, argv);
    if (kind.startsWith(QStringLiteral("close "))) {
        // As the program holds each close.
        new CloseAfterFrame(&app);
        ExitNow(EndBox(kind));
    }
    ProcessLauncher launcher;
    QWidget* window = nullptr;
    if (kind == QStringLiteral("about")) {
        window = new TAboutDialog(nullptr);
    } else if (kind == QStringLiteral("lame")) {
        window = new EncoderWindow(launcher, kNoRun);
    }
    if (window != nullptr) {
        // The window goes when the application closes it on quitting.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QTimer::singleShot(0, [&] {
            AskForStates(*window);
            app.quit();
        });
        // Ended as the program ends on Wayland, past Qt's teardown of the connection.
        ExitNow(app.exec());
    }
    // A message box runs its own loop: the requests go to it once it is open.
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        AskForStates(*box);
        box->close();
    });
    ShowMessageBox(nullptr, QStringLiteral("a message"));
    ExitNow(0);
}
