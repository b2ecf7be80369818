#pragma once
// The desktop's notification service on a test's bus: offers the capabilities the test gives
// and records every message it is asked to show.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "PrivateBus.h"

struct ShownNotification {
    QString application;
    uint replaces = 0;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout = 0;
};

class RecordingNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    // Takes the service's name on the bus's services connection.
    RecordingNotifications(const PrivateBus& bus, QStringList capabilities);

    const QList<ShownNotification>& Shown() const { return shown_; }
    bool WaitForShown(qsizetype count) const;

  public slots:
    Q_SCRIPTABLE QStringList GetCapabilities() { return capabilities_; }
    Q_SCRIPTABLE uint Notify(const QString& application, uint replaces, const QString& icon,
                             const QString& summary, const QString& body,
                             const QStringList& actions, const QVariantMap& hints, int timeout);

  private:
    QStringList capabilities_;
    QList<ShownNotification> shown_;
};
