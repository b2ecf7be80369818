// Opens the platform it is given through QT_QPA_PLATFORM and ends as the program itself would:
// says "exit now" and ends at once where the teardown is skipped, "teardown" otherwise.
#include <QGuiApplication>
#include <cstdio>

#include "ProgramExit.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (EndsWithoutQtTeardown()) {
        std::puts("exit now");
        ExitNow(0);
    }
    std::puts("teardown");
    return 0;
}
