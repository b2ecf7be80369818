// One program start that uses the single-instance guard, for the guard's tests. It waits for a
// line on its input so that several starts can be let go at one moment, then reports on its
// output: "primary" and a "show" or an "open PATH" for each request, or "secondary" and "done"
// once it has asked. Given a PATH, a secondary asks to open it. PATH is printed percent-encoded,
// so that a line end in it does not end the output line. A primary ends when its input is closed.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <cstdio>

#include "SingleInstanceGuard.h"

namespace {

void Say(const char* word) {
    std::printf("%s\n", word);
    std::fflush(stdout);
}

// Byte by byte, so that nothing after the line is taken from the input.
void WaitForGo() {
    char c = 0;
    while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    WaitForGo();
    SingleInstanceGuard guard;
    if (!guard.TryLock()) {
        Say("secondary");
        QObject::connect(&guard, &SingleInstanceGuard::Done, &app, [] {
            Say("done");
            QCoreApplication::quit();
        });
        const QStringList arguments = QCoreApplication::arguments();
        if (arguments.size() > 1) {
            guard.AskPrimaryToOpen(arguments[1]);
        } else {
            guard.AskPrimaryToShow();
        }
        return app.exec();
    }
    guard.Listen();
    Say("primary");
    QObject::connect(&guard, &SingleInstanceGuard::ShowRequested, &app, [] { Say("show"); });
    QObject::connect(&guard, &SingleInstanceGuard::OpenRequested, &app, [](const QString& path) {
        Say(("open " + path.toUtf8().toPercentEncoding()).constData());
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char c = 0;
        if (read(STDIN_FILENO, &c, 1) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return app.exec();
}
