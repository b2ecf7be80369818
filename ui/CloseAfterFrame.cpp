#include "CloseAfterFrame.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

#include "AfterLastFrame.h"

CloseAfterFrame::CloseAfterFrame(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool CloseAfterFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close) {
        return false;
    }
    auto* window = qobject_cast<QWidget*>(watched);
    // A dialog's end closes it from within, its answer taken already; a popup (a list of
    // completions) goes by Qt's own handling of popups.
    if (window == nullptr || !window->isWindow() || window->windowType() == Qt::Popup ||
        qobject_cast<QDialog*>(window) != nullptr) {
        return false;
    }
    const QPointer<QWidget> closed = window;
    if (!AfterLastFrame(*window, [closed] {
            if (closed) {
                closed->close();
            }
        })) {
        return false;
    }
    event->ignore();
    return true;
}
