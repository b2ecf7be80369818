// A helper that the screen-reader test starts: the program's main window and a LAME window of a
// file in a batch, shown on the display and the accessibility bus it is given. It prints "shown"
// once both windows are on the screen and runs until it is ended.
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "DesktopIdentity.h"
#include "EncoderWindow.h"
#include "ProcessLauncher.h"
#include "TMainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetDesktopIdentity();
    ProcessLauncher launcher;
    auto* main = new TMainWindow(QStringLiteral("Ondrix"),
                                 QDir::temp().filePath(QStringLiteral("ondrix.ini")),
                                 QDBusConnection(QStringLiteral("no-bus")));
    EncoderWindow lame(launcher, kNoRun);
    lame.ShowBatchPlace({"take %2 of %3.wav", 3, 12});
    main->show();
    lame.show();
    QTimer::singleShot(0, [&] {
        if (QTest::qWaitForWindowExposed(main) && QTest::qWaitForWindowExposed(&lame)) {
            std::puts("shown");
            std::fflush(stdout);
        }
    });
    return app.exec();
}
