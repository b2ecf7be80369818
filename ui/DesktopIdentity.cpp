#include "DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>

void SetApplicationIdentity() {
    // The name is also the window class on X, which the desktop entry's StartupWMClass names.
    QCoreApplication::setApplicationName(QStringLiteral("ondrix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ONDRIX_VERSION));
}

void SetDesktopIdentity() {
    SetApplicationIdentity();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ondrix.Ondrix"));
    // Windows without an icon of their own, such as the LAME windows, show this one.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/10001.svg")));
}
