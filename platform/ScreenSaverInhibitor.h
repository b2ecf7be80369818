#pragma once
// Holds an inhibit of the desktop's idle screen saver while the screen saver is not allowed,
// through the session bus; all calls are asynchronous. The flag itself is left to the caller.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>

class QDBusPendingCallWatcher;

class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

  public:
    explicit ScreenSaverInhibitor(QDBusConnection bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);
    // Releases a held inhibit (the call is sent, not awaited), and one still being granted as
    // soon as it is.
    ~ScreenSaverInhibitor() override;

    // Called on every 100 ms tick and on every activation change of the window: only a change
    // of the flag may cause a bus call; while false an inhibit is held. Without a bus or a
    // service nothing happens.
    void SetAllowed(bool allowed);

  private:
    enum class Service { None, ScreenSaver, Portal };
    // What undoes an inhibit: the screen saver's cookie or the portal's request object.
    struct Hold {
        Service service = Service::None;
        uint cookie = 0;
        QDBusObjectPath request;
    };

    void ChooseService();
    void Inhibit(QDBusPendingCallWatcher* ownerReply);
    void Granted(Service service, QDBusPendingCallWatcher* reply);
    void Release();
    static Hold HoldFrom(Service service, const QDBusPendingCall& reply);
    static QDBusMessage ReleaseMessage(const Hold& hold);

    QDBusConnection bus_;
    bool allowed_ = true;
    Hold hold_;
    // The call under way, if any: while it is, flag changes only wait for its reply.
    QDBusPendingCallWatcher* pending_ = nullptr;
    Service pendingService_ = Service::None;
};
