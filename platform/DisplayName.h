#pragma once
// Names the display that a window of this program would open on, so that each display can run
// an instance of its own. Read from the environment as the windowing platform reads it.

#include <QString>

// For Qt's platform plugin `platform`: "x11-HOST:N" for an X display (its screen left out, so
// ":0" and ":0.0" agree), the socket's name for a Wayland display, and empty for a platform
// without a display. The name is safe to use inside a file name.
QString DisplayName(const QString& platform);
