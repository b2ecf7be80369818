#pragma once
// Leaves the developer's desktop out of the tests: what would make Qt take a platform theme, a
// widget style, an input method or a scale from the machine (a GNOME session loads GTK's theme,
// whose file dialogs and palette differ from Qt's own) is unset before the application is made.
// Each test main calls it first; child processes inherit what is left.

#include <cstdlib>

inline void ClearDesktopEnvironment() {
    for (const char* name :
         {"QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
          "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID",
          "QT_STYLE_OVERRIDE", "QT_IM_MODULE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
          "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI",
          "QT_WAYLAND_DECORATION", "QT_WAYLAND_SHELL_INTEGRATION",
          "QT_WAYLAND_DISABLE_WINDOWDECORATION"}) {
        unsetenv(name);
    }
}
