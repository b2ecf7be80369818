#include "ScreenSaverPolicy.h"

#include <QEvent>
#include <QWidget>

ScreenSaverPolicy::ScreenSaverPolicy(QWidget* window, QDBusConnection bus)
    : QObject(window), window_(window), inhibitor_(bus) {
    window_->installEventFilter(this);
}

void ScreenSaverPolicy::SetAllowed(bool allowed) {
    // Asked on every tick; the window's activation and state are followed by their events.
    if (allowed == allowed_) {
        return;
    }
    allowed_ = allowed;
    Update();
}

bool ScreenSaverPolicy::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ &&
        (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange)) {
        Update();
    }
    return QObject::eventFilter(watched, event);
}

// In the background or minimized the screen saver may start.
void ScreenSaverPolicy::Update() {
    inhibitor_.SetAllowed(allowed_ || !window_->isActiveWindow() || window_->isMinimized());
}
