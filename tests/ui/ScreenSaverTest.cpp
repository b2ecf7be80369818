// The screen-saver permission as a real session bus sees it: a private dbus-daemon and a small
// screen-saver service on it that records what it is asked.
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "UiTestFixture.h"

namespace {

constexpr int kBusTimeoutMs = 5000;

class RecordingScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

  public:
    std::vector<uint> inhibited;
    std::vector<uint> released;

  public slots:
    uint Inhibit(const QString& /*application*/, const QString& /*reason*/) {
        inhibited.push_back(nextCookie_);
        return nextCookie_++;
    }
    void UnInhibit(uint cookie) { released.push_back(cookie); }
    void Ping() {}

  private:
    uint nextCookie_ = 41;
};

class ScreenSaverTest : public UiTestFixture {
  public:
    void SetUp() override {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {"--session", "--nofork", "--print-address=1",
                       "--address=unix:path=" + QString::fromStdString(Home().File("bus"))});
        ASSERT_TRUE(daemon_.waitForReadyRead(kBusTimeoutMs)) << "dbus-daemon did not start";
        const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
        service_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("ondrix-test-service")));
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("ondrix-test-client")));
        ASSERT_TRUE(service_->isConnected() && client_->isConnected());
        ASSERT_TRUE(service_->registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                             &screenSaver_, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service_->registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }
    void TearDown() override {
        UiTestFixture::TearDown();
        delete window_.data();
        service_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("ondrix-test-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("ondrix-test-client"));
        daemon_.terminate();
        daemon_.waitForFinished(kBusTimeoutMs);
    }

    // Waits for the reply to `message`, sent on the window's connection.
    void RoundTrip(const QDBusMessage& message) {
        QDBusPendingCallWatcher reply(client_->asyncCall(message));
        QSignalSpy finished(&reply, &QDBusPendingCallWatcher::finished);
        ASSERT_TRUE(finished.wait(kBusTimeoutMs));
        ASSERT_FALSE(reply.isError()) << reply.error().message().toStdString();
    }
    // Returns once every call that the window had begun by now has reached the service. An
    // inhibit takes two calls, the second sent on the reply to the first; these two round trips
    // on the same connection each come after their counterpart.
    void SettleBus() {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        ask << QStringLiteral("org.freedesktop.ScreenSaver");
        RoundTrip(ask);
        RoundTrip(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                                 QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                 QStringLiteral("org.freedesktop.ScreenSaver"),
                                                 QStringLiteral("Ping")));
    }

    bool Calls(size_t inhibited, size_t released) {
        return QTest::qWaitFor(
            [&] {
                return screenSaver_.inhibited.size() == inhibited &&
                       screenSaver_.released.size() == released;
            },
            kBusTimeoutMs);
    }

    QProcess daemon_;
    std::unique_ptr<QDBusConnection> service_;
    std::unique_ptr<QDBusConnection> client_;
    RecordingScreenSaver screenSaver_;
};

TEST_F(ScreenSaverTest, InhibitIsHeldWhileNotPermittedAndReleasedWhenPermittedOrClosed) {
    TMainWindow* window = OpenWindow(*client_);
    auto* permit = Control<QCheckBox>("ScreenSaverCheck");
    EXPECT_TRUE(Calls(0, 0));

    window->TimerTick();
    ASSERT_TRUE(Calls(1, 0));
    // Later ticks with the same permission ask nothing more.
    for (int tick = 0; tick < 5; ++tick) {
        window->TimerTick();
    }
    SettleBus();
    EXPECT_EQ(screenSaver_.inhibited.size(), 1u);
    EXPECT_EQ(screenSaver_.released.size(), 0u);

    permit->setCheckState(Qt::Checked);
    window->TimerTick();
    ASSERT_TRUE(Calls(1, 1));
    EXPECT_EQ(screenSaver_.released.back(), screenSaver_.inhibited.back());

    permit->setCheckState(Qt::Unchecked);
    window->TimerTick();
    ASSERT_TRUE(Calls(2, 1));
    CloseWindow();
    ASSERT_TRUE(Calls(2, 2));
    EXPECT_EQ(screenSaver_.released.back(), screenSaver_.inhibited.back());
}

}  // namespace

#include "ScreenSaverTest.moc"
