#pragma once
// When a window holds the desktop's screen saver off: while the user does not allow it and the
// window is the active one and not minimized, since the old program's request reached the
// active window alone. It follows the window's activation and state itself; talking to the
// desktop is ScreenSaverInhibitor's.

#include <QDBusConnection>
#include <QObject>

#include "ScreenSaverInhibitor.h"

class QWidget;

class ScreenSaverPolicy : public QObject {
  public:
    ScreenSaverPolicy(QWidget* window, QDBusConnection bus);

    bool Allowed() const { return allowed_; }
    void SetAllowed(bool allowed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Update();

    QWidget* window_;
    ScreenSaverInhibitor inhibitor_;
    bool allowed_ = true;
};
