// A helper that the screen-reader test starts: the program's main window and a LAME window,
// shown on the display and the accessibility bus it is given, the LAME window active as a run at
// the highest priority opens it. It prints "shown" once both windows are on the screen and runs
// until it is ended.
// Without arguments the LAME window is that of a file in a batch, and lines on its input act on
// it: "place NAME NUMBER COUNT" shows another place in the batch, "output TEXT" hands it a line
// of the encoder's output.
// With "batch" it is the window of a batch of three files at two encoders at once, the first
// two in flight, and the lines act on that: "output RUN TEXT" hands a run a line of its
// encoder's output, "finish RUN" ends the run and counts its file finished, "place RUN NAME
// NUMBER COUNT" starts a run on another file.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "BatchWindow.h"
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

void StartRun(BatchWindow& batch, RunId run, const std::string& name, std::size_t number) {
    batch.AddRun(run);
    batch.ShowBatchPlace(run, {name, number, 3});
}

void Obey(BatchWindow& batch, const QString& line) {
    const QString command = line.section(u' ', 0, 0);
    const RunId run = line.section(u' ', 1, 1).toULongLong();
    if (command == QStringLiteral("output")) {
        batch.AddOutput(run, line.section(u' ', 2).toUtf8() + '\n');
    } else if (command == QStringLiteral("finish")) {
        batch.EndRun(run);
        batch.FileFinished();
    } else if (command == QStringLiteral("place")) {
        StartRun(batch, run, line.section(u' ', 2, 2).toStdString(),
                 line.section(u' ', 3, 3).toULongLong());
    }
}

// Calls `obey` with each whole line that arrives on the input.
void ReadLines(QSocketNotifier& input, QByteArray& pending,
               const std::function<void(const QString&)>& obey) {
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count <= 0) {
        input.setEnabled(false);
        return;
    }
    pending.append(bytes, count);
    for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
        obey(QString::fromUtf8(pending.left(end)));
        pending.remove(0, end + 1);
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
    std::unique_ptr<QWidget> lame;
    std::function<void(const QString&)> obey;
    if (app.arguments().contains(QStringLiteral("batch"))) {
        auto batch = std::make_unique<BatchWindow>(2);
        StartRun(*batch, 1, "1.wav", 1);
        StartRun(*batch, 2, "2.wav", 2);
        obey = [window = batch.get()](const QString& line) { Obey(*window, line); };
        lame = std::move(batch);
    } else {
        auto single = std::make_unique<EncoderWindow>(launcher, kNoRun);
        single->ShowBatchPlace({"take %2 of %3.wav", 3, 12});
        obey = [window = single.get()](const QString& line) { Obey(*window, line); };
        lame = std::move(single);
    }
    main->show();
    lame->show();
    lame->activateWindow();
    QTimer::singleShot(0, [&] {
        if (QTest::qWaitForWindowExposed(main) && QTest::qWaitForWindowActive(lame.get())) {
            std::puts("shown");
            std::fflush(stdout);
        }
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] { ReadLines(input, pending, obey); });
    return app.exec();
}
