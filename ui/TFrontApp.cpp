#include "TFrontApp.h"

#include "ProcessLauncher.h"
#include "ProfileFile.h"
#include "TMainWindow.h"

TFrontApp::TFrontApp(int& argc, char** argv) : argc_(argc), argv_(argv) {
    ProcessLauncher::RestoreChildSignal();
}

int TFrontApp::Run() {
    // Decided before any application object exists: a second start shows nothing, so it gets no
    // GUI application, whose accessibility bridge would open the session bus.
    if (!guard_.TryLock()) {
        return HandOverToPrimary();
    }
    app_ = std::make_unique<QApplication>(argc_, argv_);
    guard_.Listen();
    InitMainWindow();
    // The GUI's own loop, which also brings up the accessibility bridge.
    QApplication::exec();
    return 0;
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
    app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    QObject::connect(&guard_, &SingleInstanceGuard::Done, app_.get(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    guard_.AskPrimaryToShow();
    QCoreApplication::exec();
    return 0;
}
