// One program start that uses the single-instance guard, for the guard's tests. It waits for a
// line on its input so that several starts can be let go at one moment, then reports on its
// output: "primary" and a "show" for each request, or "secondary" and "done" once it has asked.
// A primary ends when its input is closed.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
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
        guard.AskPrimaryToShow();
        return app.exec();
    }
    guard.Listen();
    Say("primary");
    QObject::connect(&guard, &SingleInstanceGuard::ShowRequested, &app, [] { Say("show"); });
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
