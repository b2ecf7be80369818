#pragma once
// A session bus of the test's own: a daemon in a temporary folder that can start no services,
// so that no real desktop service is ever reached, with one connection for the code under test
// and one for the test's stand-ins of the desktop's services.

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QString>

#include "TempDir.h"

// Everything the code under test sent before a call to this one has arrived by the time it
// returns.
class Barrier : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "test.Barrier")

  public slots:
    Q_SCRIPTABLE void Pass() {}
};

class PrivateBus {
  public:
    static constexpr int kWaitMs = 10000;

    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool Running() const { return client_.isConnected() && services_.isConnected(); }
    // Where other processes reach the bus.
    const QString& Address() const { return address_; }
    QDBusConnection Client() const { return client_; }
    QDBusConnection Services() const { return services_; }
    // Returns once every exchange the client has begun has run its course. A call through the
    // client's connection comes back only after all that was sent or received on it before; the
    // replies' handlers run next, and what they send is caught by the next round.
    void Settle();

  private:
    TempDir dir_;
    QProcess daemon_;
    QString address_;
    QString clientName_;
    QString serviceName_;
    QDBusConnection client_{QString()};
    QDBusConnection services_{QString()};
    Barrier barrier_;
};
