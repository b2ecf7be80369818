#include "AfterLastFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <utility>

#include "IsWayland.h"

namespace {

// The window whose waited-for action runs.
QWidget* running = nullptr;

// Waits on the window's Qt window, which the plugin gives an update request once no frame of it
// is outstanding, or on the answer to a frame. The first may answer an older frame, handled
// after the window had drawn again just before it began to wait, so the answer is asked for
// again; the second comes once nothing is outstanding. An expose that leaves the window
// unexposed means the plugin gave up waiting: no answer is coming. The plugin gives up after
// 100 ms unless QT_WAYLAND_FRAME_CALLBACK_TIMEOUT turns that off; the wait gives up after a
// second of its own, so that a window always closes.
class FrameWait : public QObject {
  public:
    FrameWait(QWidget& window, std::function<void()> hide)
        : QObject(&window), window_(window), hide_(std::move(hide)) {
        setObjectName(QStringLiteral("FrameWait"));
        giveUp_.setSingleShot(true);
        connect(&giveUp_, &QTimer::timeout, this, &FrameWait::Done);
        giveUp_.start(std::chrono::seconds(1));
        window_.setUpdatesEnabled(false);
        window_.windowHandle()->installEventFilter(this);
        window_.windowHandle()->requestUpdate();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* handle = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::UpdateRequest) {
            if (askedAgain_) {
                Done();
            } else {
                askedAgain_ = true;
                handle->requestUpdate();
            }
            // Swallowed: the window draws nothing more.
            return true;
        }
        if (event->type() == QEvent::Expose && !handle->isExposed()) {
            Done();
        }
        return false;
    }

  private:
    void Done() {
        giveUp_.stop();
        window_.windowHandle()->removeEventFilter(this);
        // Drawn again if the action leaves it shown.
        window_.setUpdatesEnabled(true);
        QWidget* const outer = std::exchange(running, &window_);
        // The action may delete the window, and this with it.
        const QPointer<FrameWait> self = this;
        hide_();
        running = outer;
        if (self) {
            deleteLater();
        }
    }

    QWidget& window_;
    const std::function<void()> hide_;
    QTimer giveUp_;
    bool askedAgain_ = false;
};

}  // namespace

bool AfterLastFrame(QWidget& window, std::function<void()> hide) {
    if (!IsWayland(QGuiApplication::platformName()) || &window == running) {
        return false;
    }
    // Found by its name: it has no meta-object of its own to be found by.
    if (window.findChild<QObject*>(QStringLiteral("FrameWait"), Qt::FindDirectChildrenOnly) !=
        nullptr) {
        return true;
    }
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || !handle->isExposed()) {
        return false;
    }
    new FrameWait(window, std::move(hide));
    return true;
}
