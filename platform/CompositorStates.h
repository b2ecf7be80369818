#pragma once
// Takes back, on Wayland, the maximized and full-screen states that Qt has just asked the
// compositor for, before the compositor answers, and tells where a state the compositor set on
// its own binds the window's next frame. Which window may keep them is left to the caller.

class QWindow;

// To be called at once after Qt queued the request, so that both reach the compositor together
// and it never configures the state. Does nothing on other platforms.
void WithdrawSizeStates(QWindow* window);

// True on Wayland, where Qt acknowledges a state the compositor set on its own (weston's
// Super+Shift+M) before the window hears of it, so that the window's next frame must have the
// size the compositor configured, which a window of fixed size cannot take.
bool CompositorStateBindsNextFrame(QWindow* window);
