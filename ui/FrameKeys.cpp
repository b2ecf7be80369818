/*
 * Sorts a key press into a frame action and, for the menu, sends the focused widget a synthetic
 * context menu event.
 */
#include "FrameKeys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

FrameKey FrameKeyOf(const QKeyEvent& event) {
    const bool control = event.modifiers() & Qt::ControlModifier;
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    // Shift+Tab can arrive as Key_Backtab, so both keys are accepted and only an unshifted Key_Tab
    // goes forward.
    if (control && (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab)) {
        // As in the desktop's toolkits, where a control takes Tab for itself.
        return event.key() == Qt::Key_Tab && !shift ? FrameKey::NextControl
                                                    : FrameKey::PreviousControl;
    }
    const bool menuKey = event.key() == Qt::Key_Menu && event.modifiers() == Qt::NoModifier;
    // Modifiers must match exactly: Ctrl+Shift+F10 gives None.
    if (menuKey || (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier)) {
        return FrameKey::OpenMenu;
    }
    return FrameKey::None;
}

void OpenMenuFromKeyboard(QWidget* window) {
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    const QPoint at = target->rect().center();
    // sendEvent delivers before it returns, so the event can live on the stack.
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &menu);
}
