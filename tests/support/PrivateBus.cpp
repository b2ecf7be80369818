/*
 * Starts a dbus-daemon on a configuration written to the temporary folder, reads the address it
 * prints and opens two connections to it. When no address arrives in time, the constructor returns
 * early and Running() stays false. Settle depends on the barrier object registered here on the
 * services connection.
 */
#include "PrivateBus.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QTest>

PrivateBus::PrivateBus() {
    const std::string config = dir_.Write(
        "bus.conf", "<busconfig><type>session</type><listen>unix:dir=" + dir_.Path() +
                        "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                        "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
    // Its complaints about limits that root inside a container may not raise are noise.
    daemon_.setStandardErrorFile(QString::fromStdString(dir_.File("bus.log")));
    // The address goes to standard output, where readLine picks it up. Without forking, the daemon
    // stays the child that the destructor terminates.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + QString::fromStdString(config),
                   QStringLiteral("--print-address=1"), QStringLiteral("--nofork"),
                   QStringLiteral("--nopidfile")});
    if (!QTest::qWaitFor([&] { return daemon_.canReadLine(); }, kWaitMs)) {
        return;
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    // Qt keeps connections by name for the whole process, so each bus needs names of its own.
    static int buses = 0;
    ++buses;
    clientName_ = QStringLiteral("client-%1").arg(buses);
    serviceName_ = QStringLiteral("services-%1").arg(buses);
    client_ = QDBusConnection::connectToBus(address_, clientName_);
    services_ = QDBusConnection::connectToBus(address_, serviceName_);
    services_.registerObject(QStringLiteral("/barrier"), &barrier_,
                             QDBusConnection::ExportScriptableSlots);
}

PrivateBus::~PrivateBus() {
    QDBusConnection::disconnectFromBus(clientName_);
    QDBusConnection::disconnectFromBus(serviceName_);
    daemon_.terminate();
    daemon_.waitForFinished();
}

void PrivateBus::Settle() {
    // Three rounds cover a reply whose handler sends another call, and one more after that; a
    // longer chain may still be running on return.
    for (int round = 0; round < 3; ++round) {
        const QDBusPendingCall pass = client_.asyncCall(
            QDBusMessage::createMethodCall(services_.baseService(), QStringLiteral("/barrier"),
                                           QStringLiteral("test.Barrier"), QStringLiteral("Pass")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pass.isFinished(); }, kWaitMs));
        QCoreApplication::processEvents();
    }
}
