#pragma once
// How a screen reader meets the program's own top-level windows: as frames named by their
// titles, as it meets any application's main window, where Qt would take a plain widget for a
// mere filler. Dialogs, message boxes and menus keep the roles Qt gives them.

// Tells Qt's accessibility layer so; once is enough, and each window asks for it.
void ReadWindowsAsFrames();
