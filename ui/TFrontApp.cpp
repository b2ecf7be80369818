#include "TFrontApp.h"

#include "DesktopIdentity.h"
#include "DisplayName.h"
#include "ProcessLauncher.h"
#include "ProfileFile.h"
#include "TMainWindow.h"

TFrontApp::TFrontApp(int& argc, char** argv) : app_(argc, argv) {
    ProcessLauncher::RestoreChildSignal();
    SetDesktopIdentity();
}

int TFrontApp::Run() {
    if (!guard_.TryBecomePrimary(DisplayName(QGuiApplication::platformName()))) {
        return HandOverToPrimary();
    }
    InitMainWindow();
    return app_.exec();
}

void TFrontApp::InitMainWindow() {
    auto* window = new TMainWindow(QStringLiteral("Ondrix"), ProfileFile::DefaultPath(),
                                   QDBusConnection::sessionBus());
    QObject::connect(&guard_, &SingleInstanceGuard::ShowRequested, window,
                     &TMainWindow::ShowWithoutActivating);
    window->show();
}

int TFrontApp::HandOverToPrimary() {
    // The running instance shows its window; this one ends without a window or the profile.
    QObject::connect(&guard_, &SingleInstanceGuard::Done, &app_, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    guard_.AskPrimaryToShow();
    return app_.exec();
}
