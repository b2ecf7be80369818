// The screen-saver permission as a real session bus sees it, a private dbus-daemon and a small
// screen-saver service on it that records what it is asked, while a real window manager moves
// the activation between the window and another program's.
#include <QCheckBox>
#include <QDBusConnection>
#include <QProcess>
#include <QTest>
#include <functional>
#include <optional>

#include "UiTestFixture.h"

namespace {

// Both limits are upper bounds: the waits that use them end as soon as the awaited thing happens.
constexpr int kBusTimeoutMs = 5000;
constexpr int kXTimeoutMs = 10000;

// Runs xdotool with `arguments` and returns its output, or nothing when it fails.
std::optional<QString> XDoTool(const QStringList& arguments) {
    // An empty string is a success too, as from a command that prints nothing; a failed start, a
    // timeout or a non-zero exit code gives nullopt. The wait blocks without running this
    // program's event loop.
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(kXTimeoutMs) || xdotool.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromLatin1(xdotool.readAllStandardOutput()).trimmed();
}

// The service's side of the bus. The class info sets the interface name under which Qt exports the
// slots; without it Qt would derive one from the class name and calls to
// org.freedesktop.ScreenSaver would not match.
class RecordingScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

  public:
    // Cookies in the order they were given out, and below in the order they came back; both lists
    // only grow during a test.
    std::vector<uint> inhibited;
    std::vector<uint> released;

  public slots:
    uint Inhibit(const QString& /*application*/, const QString& /*reason*/) {
        inhibited.push_back(nextCookie_);
        return nextCookie_++;
    }
    void UnInhibit(uint cookie) { released.push_back(cookie); }

  private:
    // Cookies count up from 41, so the second Inhibit gets 42 and a release can be matched to its
    // own Inhibit.
    uint nextCookie_ = 41;
};

class ScreenSaverTest : public UiTestFixture {
  public:
    void SetUp() override {
        // Without forking the daemon stays the child that TearDown can terminate. It prints its
        // address on standard output, which is the sign that it can be connected to.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {"--session", "--nofork", "--print-address=1",
                       "--address=unix:path=" + QString::fromStdString(Home().File("bus"))});
        ASSERT_TRUE(daemon_.waitForReadyRead(kBusTimeoutMs)) << "dbus-daemon did not start";
        const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
        // Two connections under different names make the service and the window separate parties
        // on the bus, though both live in this process.
        service_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("ondrix-test-service")));
        client_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("ondrix-test-client")));
        ASSERT_TRUE(service_->isConnected() && client_->isConnected());
        // The object is exported before the service name is taken, so whoever finds the name also
        // finds the object.
        ASSERT_TRUE(service_->registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                             &screenSaver_, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service_->registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }
    void TearDown() override {
        UiTestFixture::TearDown();
        // After an early failure the window may still be open. It has to go before the connection
        // it was given and before the daemon; after the "closed" step the pointer is already null
        // and this does nothing.
        delete window_.data();
        service_.reset();
        client_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("ondrix-test-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("ondrix-test-client"));
        daemon_.terminate();
        daemon_.waitForFinished(kBusTimeoutMs);
    }

    // Waits for exact totals while running the event loop, in which the service's slots are
    // called. As the totals never fall, one call too many cannot match again and ends in the
    // timeout.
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

// Walks one window through activation, minimizing, permission and closing, and compares the
// running totals of calls after each step.
TEST_F(ScreenSaverTest, InhibitIsHeldOnlyWhileTheWindowIsActiveAndNotPermitted) {
    // Another program's window, to which the activation can go.
    QProcess other;
    other.start(QStringLiteral("xmessage"),
                {QStringLiteral("-title"), QStringLiteral("Other"), QStringLiteral("other")});
    // The search waits until the window exists; a failed search becomes an empty id, which the
    // next check catches.
    const QString otherWindow =
        XDoTool({"search", "--sync", "--name", "^Other$"}).value_or(QString());
    ASSERT_FALSE(otherWindow.isEmpty()) << "no window of another program";

    TMainWindow* window = OpenWindow(*client_);
    auto* permit = Control<QCheckBox>("ScreenSaverCheck");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QString ownWindow = QString::number(window->winId());
    // Makes a step for the table; the id is copied into it because the step runs later.
    const auto activate = [](const QString& id) {
        return [id] { EXPECT_TRUE(XDoTool({"windowactivate", "--sync", id})); };
    };

    // The two numbers are totals since the start, not calls per step. Each row raises one of them
    // by one, so no step can pass on the state its predecessor left.
    const struct {
        const char* label;
        std::function<void()> step;
        size_t inhibited;
        size_t released;
    } kSteps[] = {
        {"active, the first tick reads the box",
         [&] {
             // Activation alone is not enough here: a new window allows the screen saver until its
             // first tick reads the unchecked box.
             activate(ownWindow)();
             window->TimerTick();
         },
         1, 0},
        {"another program's window active", activate(otherWindow), 1, 1},
        {"active again", activate(ownWindow), 2, 1},
        {"minimized",
         [&] {
             EXPECT_TRUE(XDoTool({"windowminimize", "--sync", ownWindow}));
         },
         2, 2},
        {"restored and active", activate(ownWindow), 3, 2},
        {"permitted",
         [&] {
             permit->setCheckState(Qt::Checked);
             window->TimerTick();
         },
         3, 3},
        {"permitted while another window is active, then active",
         [&] {
             // Leaving and returning happen with the box still checked. Over the whole step one
             // Inhibit is expected, after the box is unchecked and a tick has read it.
             activate(otherWindow)();
             activate(ownWindow)();
             permit->setCheckState(Qt::Unchecked);
             window->TimerTick();
         },
         4, 3},
        {"closed", [&] { CloseWindow(); }, 4, 4},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.label);
        s.step();
        ASSERT_TRUE(Calls(s.inhibited, s.released))
            << screenSaver_.inhibited.size() << " inhibited, " << screenSaver_.released.size()
            << " released";
        if (s.released > 0) {
            // The latest release must carry the cookie of the Inhibit with the same rank: with two
            // releases, the second of the cookies 41, 42, that is 42. The totals checked above
            // keep the index in range.
            EXPECT_EQ(screenSaver_.released.back(), screenSaver_.inhibited[s.released - 1]);
        }
    }
    other.kill();
    other.waitForFinished();
}

}  // namespace

#include "ScreenSaverTest.moc"
