/*
 * Checks Qt's platform name for Wayland; flushes stdio itself because _exit does not.
 */
#include "ProgramExit.h"

#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>

#include "IsWayland.h"

bool EndsWithoutQtTeardown() {
    return IsWayland(QGuiApplication::platformName());
}

void ExitNow(int code) {
    std::fflush(nullptr);
    _exit(code);
}
