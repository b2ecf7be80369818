// A helper that the screen-reader test starts: the program's main window and a LAME window of a
// file in a batch, shown on the display and the accessibility bus it is given, the LAME window
// active as a run at the highest priority opens it. It prints "shown" once both windows are on
// the screen and runs until it is ended. Lines on its input act on the LAME window:
// "place NAME NUMBER COUNT" shows another place in the batch, "output TEXT" hands it a line of
// the encoder's output.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "DesktopIdentity.h"
#include "EncoderWindow.h"
#include "ProcessLauncher.h"
#include "TMainWindow.h"

namespace {

void Obey(EncoderWindow& lame, const QString& line) {
    const QString command = line.section(u' ', 0, 0);
    if (command == QStringLiteral("place")) {
        lame.ShowBatchPlace({line.section(u' ', 1, 1).toStdString(),
                             line.section(u' ', 2, 2).toULongLong(),
                             line.section(u' ', 3, 3).toULongLong()});
    } else if (command == QStringLiteral("output")) {
        lame.AddOutput(line.section(u' ', 1).toUtf8() + '\n');
    }
}

}  // namespace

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
    lame.activateWindow();
    QTimer::singleShot(0, [&] {
        if (QTest::qWaitForWindowExposed(main) && QTest::qWaitForWindowActive(&lame)) {
            std::puts("shown");
            std::fflush(stdout);
        }
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char bytes[4096];
        const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(bytes, count);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            Obey(lame, QString::fromUtf8(pending.left(end)));
            pending.remove(0, end + 1);
        }
    });
    return app.exec();
}
