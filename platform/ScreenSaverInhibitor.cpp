#include "ScreenSaverInhibitor.h"

#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString kScreenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kPortalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString kPortalRequest = QStringLiteral("org.freedesktop.portal.Request");
constexpr uint kInhibitIdle = 8;
const QString kApplication = QStringLiteral("Ondrix");

QDBusMessage AskForScreenSaver() {
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << kScreenSaverName;
    return ask;
}

}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    if (hold_.service != Service::None) {
        Release();
        return;
    }
    if (pending_ == nullptr || pendingService_ == Service::None) {
        return;
    }
    // An inhibit still being granted would outlive this object, so its watcher stays behind
    // to release it on arrival. The application keeps it from leaking if the reply never comes.
    pending_->disconnect(this);
    pending_->setParent(QCoreApplication::instance());
    const QDBusConnection bus = bus_;
    const Service service = pendingService_;
    connect(pending_, &QDBusPendingCallWatcher::finished,
            [bus, service](QDBusPendingCallWatcher* reply) {
                const Hold hold = HoldFrom(service, *reply);
                if (hold.service != Service::None) {
                    bus.send(ReleaseMessage(hold));
                }
                reply->deleteLater();
            });
}

void ScreenSaverInhibitor::SetAllowed(bool allowed) {
    if (allowed == allowed_) {
        return;
    }
    allowed_ = allowed;
    // A call under way looks at the flag as it is when its reply arrives.
    if (pending_ != nullptr) {
        return;
    }
    if (!allowed_ && hold_.service == Service::None) {
        ChooseService();
    } else if (allowed_ && hold_.service != Service::None) {
        Release();
    }
}

// Desktops that offer the screen saver's own interface honour it directly; elsewhere the
// desktop portal may offer an inhibit instead.
void ScreenSaverInhibitor::ChooseService() {
    if (!bus_.isConnected()) {
        return;
    }
    pending_ = new QDBusPendingCallWatcher(bus_.asyncCall(AskForScreenSaver()), this);
    pendingService_ = Service::None;
    connect(pending_, &QDBusPendingCallWatcher::finished, this, &ScreenSaverInhibitor::Inhibit);
}

void ScreenSaverInhibitor::Inhibit(QDBusPendingCallWatcher* ownerReply) {
    ownerReply->deleteLater();
    pending_ = nullptr;
    const QDBusPendingReply<bool> hasOwner = *ownerReply;
    if (allowed_ || hasOwner.isError()) {
        return;
    }
    const Service service = hasOwner.value() ? Service::ScreenSaver : Service::Portal;
    // The desktop may list the reason to the user.
    const QString reason = tr("The screen saver is not allowed in Ondrix");
    QDBusMessage call;
    if (service == Service::ScreenSaver) {
        call = QDBusMessage::createMethodCall(kScreenSaverName, kScreenSaverPath, kScreenSaverName,
                                              QStringLiteral("Inhibit"));
        call << kApplication << reason;
    } else {
        call = QDBusMessage::createMethodCall(kPortalName, kPortalPath, kPortalInhibit,
                                              QStringLiteral("Inhibit"));
        call << QString() << kInhibitIdle << QVariantMap{{QStringLiteral("reason"), reason}};
    }
    pending_ = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    pendingService_ = service;
    connect(pending_, &QDBusPendingCallWatcher::finished, this,
            [this, service](QDBusPendingCallWatcher* reply) { Granted(service, reply); });
}

void ScreenSaverInhibitor::Granted(Service service, QDBusPendingCallWatcher* reply) {
    reply->deleteLater();
    pending_ = nullptr;
    pendingService_ = Service::None;
    // A failed inhibit (no such service) leaves nothing held, and nobody is told.
    hold_ = HoldFrom(service, *reply);
    if (allowed_ && hold_.service != Service::None) {
        Release();
    }
}

void ScreenSaverInhibitor::Release() {
    // Sent without waiting for the answer: there is nothing to do with it, not even at the end.
    bus_.send(ReleaseMessage(hold_));
    hold_ = Hold();
}

ScreenSaverInhibitor::Hold ScreenSaverInhibitor::HoldFrom(Service service,
                                                          const QDBusPendingCall& reply) {
    Hold hold;
    if (service == Service::ScreenSaver) {
        const QDBusPendingReply<uint> cookie = reply;
        if (cookie.isValid()) {
            hold = {service, cookie.value(), {}};
        }
    } else {
        const QDBusPendingReply<QDBusObjectPath> request = reply;
        if (request.isValid()) {
            hold = {service, 0, request.value()};
        }
    }
    return hold;
}

QDBusMessage ScreenSaverInhibitor::ReleaseMessage(const Hold& hold) {
    if (hold.service == Service::ScreenSaver) {
        QDBusMessage release = QDBusMessage::createMethodCall(
            kScreenSaverName, kScreenSaverPath, kScreenSaverName, QStringLiteral("UnInhibit"));
        release << hold.cookie;
        return release;
    }
    return QDBusMessage::createMethodCall(kPortalName, hold.request.path(), kPortalRequest,
                                          QStringLiteral("Close"));
}
