/*
 * Tells Wayland by Qt's platform name, and flushes stdio itself because _exit does not.
 */
#include "ProgramExit.h"

#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>

bool EndsWithoutQtTeardown() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

void ExitNow(int code) {
    std::fflush(nullptr);
    _exit(code);
}
