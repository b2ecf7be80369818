#pragma once
// The keys a frame window answers itself when no control took them: Ctrl+Tab and Ctrl+Shift+Tab
// move on as Tab and Shift+Tab do, and the Menu key and Shift+F10 open the menu of whatever has
// the focus. What moving on means is the window's.

class QKeyEvent;
class QWidget;

enum class FrameKey { None, NextControl, PreviousControl, OpenMenu };

FrameKey FrameKeyOf(const QKeyEvent& event);
// Does what a right click does where the focus is: the control that has it is asked first, so a
// field offers its own menu and everything else the window's.
void OpenMenuFromKeyboard(QWidget* window);
