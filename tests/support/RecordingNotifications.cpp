/*
 * Stands in for the notification service by exporting this object on the services connection and
 * storing each Notify call in order of arrival.
 */
#include "RecordingNotifications.h"

#include <QTest>

RecordingNotifications::RecordingNotifications(const PrivateBus& bus, QStringList capabilities)
    : capabilities_(std::move(capabilities)) {
    QDBusConnection services = bus.Services();
    services.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                            QDBusConnection::ExportScriptableSlots);
    // The name is taken after the object is registered, so a caller that finds the name also finds
    // the object.
    services.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

// Runs the event loop while it waits; `count` is the total since construction.
bool RecordingNotifications::WaitForShown(qsizetype count) const {
    return QTest::qWaitFor([&] { return shown_.size() >= count; }, PrivateBus::kWaitMs);
}

uint RecordingNotifications::Notify(const QString& application, uint replaces, const QString& icon,
                                    const QString& summary, const QString& body,
                                    const QStringList& actions, const QVariantMap& hints,
                                    int timeout) {
    shown_.push_back({application, replaces, icon, summary, body, actions, hints, timeout});
    // Ids start at 1 and grow with the list, even for a message that replaces another.
    return static_cast<uint>(shown_.size());
}
