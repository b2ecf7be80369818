#include "CloseAfterFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

CloseAfterFrame::CloseAfterFrame(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool CloseAfterFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Close:
            return Hold(watched, event);
        // The plugin delivers this to the Qt window once no frame of it is outstanding, or on
        // the answer to a frame: swallowed, as the window draws nothing more.
        case QEvent::UpdateRequest:
            if (held_.contains(watched)) {
                UpdateDelivered(watched);
                return true;
            }
            return false;
        // The plugin gave up waiting for the answer: none is coming.
        case QEvent::Expose:
            if (held_.contains(watched) && !static_cast<QWindow*>(watched)->isExposed()) {
                CloseHeld(watched);
            }
            return false;
        default:
            return false;
    }
}

bool CloseAfterFrame::Hold(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !window->isWindow() || window == closing_) {
        return false;
    }
    QWindow* handle = window->windowHandle();
    if (handle == nullptr || !handle->isExposed()) {
        return false;
    }
    event->ignore();
    if (!held_.contains(handle)) {
        held_.insert(handle, {window});
        connect(handle, &QObject::destroyed, this, [this, handle] { held_.remove(handle); });
        window->setUpdatesEnabled(false);
        handle->requestUpdate();
    }
    return true;
}

// The first delivery may answer an older frame, handled after the window had drawn again just
// before it was held; it is asked again, and the next one comes once nothing is outstanding.
void CloseAfterFrame::UpdateDelivered(QObject* handle) {
    Held& held = held_[handle];
    if (held.askedAgain) {
        CloseHeld(handle);
        return;
    }
    held.askedAgain = true;
    static_cast<QWindow*>(handle)->requestUpdate();
}

void CloseAfterFrame::CloseHeld(QObject* handle) {
    const QPointer<QWidget> window = held_.take(handle).window;
    disconnect(handle, nullptr, this, nullptr);
    if (window.isNull()) {
        return;
    }
    closing_ = window;
    window->close();
    closing_ = nullptr;
    // Kept open by the window itself: it draws again.
    if (!window.isNull() && window->isVisible()) {
        window->setUpdatesEnabled(true);
    }
}
