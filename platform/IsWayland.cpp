/*
 * Compares only the start of the name, with case: "wayland-egl" matches, "xcb" does not.
 */
#include "IsWayland.h"

bool IsWayland(const QString& platform) {
    return platform.startsWith(QStringLiteral("wayland"));
}
