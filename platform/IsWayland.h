#pragma once
// Tells a Wayland platform plugin of Qt's by its name: "wayland" and each of its variants
// ("wayland-egl", "wayland-generic", ...) talk to a Wayland compositor.

#include <QString>

bool IsWayland(const QString& platform);
