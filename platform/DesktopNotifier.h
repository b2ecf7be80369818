#pragma once
// Shows a passive message under the program's name through the desktop's notification service
// on the session bus; every call is asynchronous. What the message says is left to the caller.

#include <QDBusConnection>
#include <QString>

class DesktopNotifier {
  public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus());

    // Returns at once; the message is shown once the service has answered what it can show,
    // also when this object is gone by then. Without a bus or a service nothing is shown and
    // nobody is told.
    void Notify(const QString& body) const;

  private:
    QDBusConnection bus_;
};
