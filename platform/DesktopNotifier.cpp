#include "DesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kApplication = QStringLiteral("Ondrix");
const QString kApplicationId = QStringLiteral("org.ondrix.Ondrix");
const QString kBodyMarkup = QStringLiteral("body-markup");
constexpr int kServerTimeout = -1;

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

QDBusMessage NotifyMessage(const QString& body) {
    QDBusMessage notify = Call(QStringLiteral("Notify"));
    const uint replacesNone = 0;
    notify << kApplication << replacesNone << kApplicationId << kApplication << body
           << QStringList() << QVariantMap{{QStringLiteral("desktop-entry"), kApplicationId}}
           << kServerTimeout;
    return notify;
}

}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus) : bus_(std::move(bus)) {}

void DesktopNotifier::Notify(const QString& body) const {
    if (!bus_.isConnected()) {
        return;
    }
    // The answer is awaited by the application, not by this object, so a message asked for
    // just before the window closes still goes out while the program runs.
    auto* capabilities = new QDBusPendingCallWatcher(
        bus_.asyncCall(Call(QStringLiteral("GetCapabilities"))), QCoreApplication::instance());
    const QDBusConnection bus = bus_;
    QObject::connect(capabilities, &QDBusPendingCallWatcher::finished,
                     [bus, body](QDBusPendingCallWatcher* reply) {
                         reply->deleteLater();
                         const QDBusPendingReply<QStringList> offered = *reply;
                         if (offered.isError()) {
                             return;
                         }
                         // A service that reads markup would take a file name's "&" or "<"
                         // for it; one that does not would show the escapes.
                         const bool markup = offered.value().contains(kBodyMarkup);
                         bus.send(NotifyMessage(markup ? body.toHtmlEscaped() : body));
                     });
}
