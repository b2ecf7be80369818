#include "TFrontApp.h"

#include <QSessionManager>
#include <cstdio>

#include "CloseAfterFrame.h"
#include "DesktopIdentity.h"
#include "DisplayName.h"
#include "IsWayland.h"
#include "LocalFileName.h"
#include "ProcessLauncher.h"
#include "ProfileFile.h"
#include "ProgramExit.h"
#include "StartInput.h"
#include "TMainWindow.h"

TFrontApp::TFrontApp(int& argc, char** argv) : app_(argc, argv) {
    ProcessLauncher::RestoreChildSignal();
    SetDesktopIdentity();
    // A logout first asks to save, then quits; a quit without that request is the program's
    // own and closes the window as the user would.
    const auto saveRequested = [this](QSessionManager& /*manager*/) { saveRequested_ = true; };
    connect(&app_, &QGuiApplication::commitDataRequest, this, saveRequested);
    connect(&app_, &QGuiApplication::saveStateRequest, this, saveRequested);
    app_.installEventFilter(this);
    if (IsWayland(QGuiApplication::platformName())) {
        new CloseAfterFrame(this);
    }
    // Read from the bytes, not Qt's list, so that a name that is no UTF-8 keeps its bytes.
    for (int i = 0; i < argc; ++i) {
        arguments_ << FromLocalFileName(argv[i]);
    }
}

bool TFrontApp::eventFilter(QObject* watched, QEvent* event) {
    // A checkpoint, or a logout that is cancelled, asks to save as well but never quits; the
    // window then still saves when the user closes it.
    if (watched == &app_ && event->type() == QEvent::Quit && saveRequested_ && window_) {
        window_->EndWithSession();
    }
    return QObject::eventFilter(watched, event);
}

int TFrontApp::Run() {
    const StartInput input = ReadStartInput(arguments_);
    if (!input.error.isEmpty()) {
        std::fputs(qPrintable(input.error + u'\n'), stderr);
        return 1;
    }
    if (!guard_.TryLock(DisplayName(QGuiApplication::platformName()))) {
        return HandOverToPrimary(input.path);
    }
    guard_.Listen();
    InitMainWindow(input.path);
    const int code = app_.exec();
    if (EndsWithoutQtTeardown()) {
        // The window saved the profile as it closed; it still goes, and the guard lets go of
        // its lock and socket, as they would at a normal end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        guard_.Release();
        ExitNow(code);
    }
    return code;
}

void TFrontApp::InitMainWindow(const QString& input) {
    auto* window = new TMainWindow(QStringLiteral("Ondrix"), ProfileFile::DefaultPath(),
                                   QDBusConnection::sessionBus());
    window_ = window;
    QObject::connect(&guard_, &SingleInstanceGuard::ShowRequested, window,
                     &TMainWindow::ShowWithoutActivating);
    // Queued, so that a message box the file brings does not open inside the guard's reading.
    QObject::connect(
        &guard_, &SingleInstanceGuard::OpenRequested, window,
        [window](const QString& path) {
            window->ShowWithoutActivating();
            window->OpenInput(path);
        },
        Qt::QueuedConnection);
    window->show();
    if (!input.isEmpty()) {
        window->OpenInput(input);
    }
}

int TFrontApp::HandOverToPrimary(const QString& input) {
    // The running instance shows its window and takes the file; this one ends without a window
    // or the profile.
    QObject::connect(&guard_, &SingleInstanceGuard::Done, &app_, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (input.isEmpty()) {
        guard_.AskPrimaryToShow();
    } else {
        guard_.AskPrimaryToOpen(input);
    }
    // The core loop, not the GUI's: that one would bring up the accessibility bridge, which
    // opens the session bus, for a start that shows nothing.
    return QCoreApplication::exec();
}
