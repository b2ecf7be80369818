#pragma once
// Takes back, on Wayland, the maximized and full-screen states that Qt has just asked the
// compositor for, before the compositor answers. Which window may keep them is left to the caller.

class QWindow;

// To be called at once after Qt queued the request, so that both reach the compositor together
// and it never configures the state. Does nothing on other platforms.
void WithdrawSizeStates(QWindow* window);
