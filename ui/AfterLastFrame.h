#pragma once
// Waits, on Wayland, for the compositor to answer the last frame a shown window drew before the
// window hides. Qt 6.4.2's Wayland plugin drops a hiding window's frame callback on the window's
// thread while its frame thread may be handling the compositor's answer to that callback; when
// the two meet, the callback is released twice and the program aborts. Once the answer is
// handled nothing is outstanding, and a waiting window draws nothing more. Drop when the Qt in
// use drops the callback under its frame lock (Qt 6.5).

#include <QWidget>
#include <functional>

// True if `hide` (which hides `window`, as its close does) will run once the answer is handled,
// or is dropped since an earlier one waits; false if it need not wait and is left to the caller:
// off Wayland, for a window not exposed (no answer is coming) and within a waited-for action of
// the same window (the close that was let through).
bool AfterLastFrame(QWidget& window, std::function<void()> hide);
