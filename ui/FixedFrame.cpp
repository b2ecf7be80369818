#include "FixedFrame.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "CompositorStates.h"

namespace {

constexpr Qt::WindowStates kSizingStates = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

FixedFrame::FixedFrame(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

bool FixedFrame::eventFilter(QObject* watched, QEvent* event) {
    // The window's handle exists from its first showing on and keeps its connections.
    if (watched == window_ && event->type() == QEvent::Show) {
        connect(window_->windowHandle(), &QWindow::windowStateChanged, this, &FixedFrame::TakeBack,
                Qt::UniqueConnection);
        window_->windowHandle()->installEventFilter(this);
    }
    // A state the compositor set reaches the window as a spontaneous event, just before the
    // change is announced; one the program asked for comes as none.
    if (watched == window_->windowHandle() && event->type() == QEvent::WindowStateChange &&
        event->spontaneous()) {
        compositorSet_ = (window_->windowHandle()->windowStates() & kSizingStates) != 0;
    }
    return QObject::eventFilter(watched, event);
}

// For a request of the program or of Qt's title bar this runs inside the request, before the
// event loop sends it, so the compositor gets the request and its withdrawal together.
void FixedFrame::TakeBack() {
    QWindow* handle = window_->windowHandle();
    if (!(handle->windowStates() & kSizingStates) ||
        window_->minimumSize() != window_->maximumSize()) {
        return;
    }
    WithdrawSizeStates(handle);
    window_->setWindowState(window_->windowState() & ~kSizingStates);
    handle->setWindowStates(handle->windowStates() & ~kSizingStates);
    if (compositorSet_ && CompositorStateBindsNextFrame(handle)) {
        ShowAfresh();
    }
    compositorSet_ = false;
}

// The compositor's acknowledged state goes with the window's surface; the new one starts in
// the normal state. Done on the window's handle, so that a dialog's own loop goes on.
// Qt 6.4.2: acknowledges a state the compositor configured before the window hears of it, and
// holds a window of fixed size to that size, so the next frame breaks the protocol; drop when Qt
// lets such a window decline the state.
void FixedFrame::ShowAfresh() {
    QWindow* handle = window_->windowHandle();
    handle->setVisible(false);
    handle->setVisible(true);
}
