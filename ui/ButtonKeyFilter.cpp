#include "ButtonKeyFilter.h"

#include <QKeyEvent>

namespace {

bool IsFilteredKey(int key) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ButtonKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return QObject::eventFilter(watched, event);
    }
    // Swallowed, not ignored: an ignored key would travel on to the window.
    return IsFilteredKey(static_cast<QKeyEvent*>(event)->key());
}
