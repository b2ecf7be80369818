/*
 * Drives a ScreenSaverInhibitor against recording D-Bus services on a bus private to the test and
 * compares the calls they receive with expected text. The screen saver and the portal append one
 * line per call to a log shared through InhibitorBus, so a test checks order, count and arguments
 * in a single list comparison. A test offers the services it wants, changes the flag or destroys
 * the inhibitor, waits for a number of log lines, then lets the bus settle so that surplus calls
 * show up too. The main function cuts off the default session bus before the Qt application
 * exists.
 */
#include "ScreenSaverInhibitor.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTest>
#include <QVariantMap>
#include <memory>

#include "DesktopEnvironment.h"
#include "PrivateBus.h"
#include "QuietTest.h"
#include "TempDir.h"

// GoogleTest finds this overload through the namespace of QString, so it has to stay outside the
// anonymous namespace below. With it, failed comparisons of QString and QStringList print readable
// text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The portal appends a running number to this prefix, and the expected Close lines are built from
// the same constant.
const QString kRequestPrefix = QStringLiteral("/org/freedesktop/portal/desktop/request/test/");

// The desktop's screen saver: records each call, and holds back its replies on demand.
class RecordingScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

  public:
    // The log is kept by reference and must outlive this object.
    RecordingScreenSaver(QDBusConnection bus, QStringList& log) : bus_(bus), log_(log) {}

    bool holdReplies = false;
    // Sends the replies in the order of their calls. Clearing the list keeps a second call from
    // answering the same message twice.
    void SendHeldReplies() {
        for (const QDBusMessage& reply : held_) {
            bus_.send(reply);
        }
        held_.clear();
    }

  public slots:
    // QtDBus fills in the trailing message parameter itself; it is not part of the D-Bus
    // signature. The call is logged on arrival even if its reply is held back, so a test can wait
    // for the call while the answer is still pending.
    Q_SCRIPTABLE uint Inhibit(const QString& application, const QString& reason,
                              const QDBusMessage& message) {
        const uint cookie = nextCookie_++;
        // The first arg call fills %1 and %2 together and leaves %3 to the cookie. A call with a
        // reason gives "Inhibit Ondrix -> 41"; one without gives "Inhibit Ondrix without reason ->
        // 41" and fails the comparison.
        log_ << QStringLiteral("Inhibit %1%2 -> %3")
                    .arg(application, reason.isEmpty() ? QStringLiteral(" without reason") : "")
                    .arg(cookie);
        // Marking the reply as delayed stops QtDBus from sending the return value below. The reply
        // is built now, with this call's cookie, and waits in the list.
        if (holdReplies) {
            message.setDelayedReply(true);
            held_ << message.createReply(QVariant::fromValue(cookie));
        }
        return cookie;
    }
    Q_SCRIPTABLE void UnInhibit(uint cookie) { log_ << QStringLiteral("UnInhibit %1").arg(cookie); }

  private:
    QDBusConnection bus_;
    QStringList& log_;
    QList<QDBusMessage> held_;
    uint nextCookie_ = 41;
};

// The request object that the portal hands out for one inhibit.
class RecordingRequest : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

  public:
    RecordingRequest(QString path, QStringList& log, QObject* parent)
        : QObject(parent), path_(std::move(path)), log_(log) {}

  public slots:
    // Closing is just logged: the object stays registered, so a second Close of the same request
    // would appear in the log as well.
    Q_SCRIPTABLE void Close() { log_ << QStringLiteral("Close ") + path_; }

  private:
    QString path_;
    QStringList& log_;
};

// The desktop portal's inhibit, which may be told to refuse.
class RecordingPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")

  public:
    RecordingPortal(QDBusConnection bus, QStringList& log) : bus_(bus), log_(log) {}

    bool refuse = false;

  public slots:
    Q_SCRIPTABLE QDBusObjectPath Inhibit(const QString& window, uint flags,
                                         const QVariantMap& options, const QDBusMessage& message) {
        // Counting up first makes the first path end in 1. Refused requests use up a number too.
        const QString path = kRequestPrefix + QString::number(++requests_);
        log_ << QStringLiteral("Inhibit window '%1' flags %2 reason %3")
                    .arg(window)
                    .arg(flags)
                    .arg(options.value(QStringLiteral("reason")).toString().isEmpty()
                             ? QStringLiteral("missing")
                             : QStringLiteral("given"));
        // The error is sent by hand, so the normal reply has to be suppressed; the empty path
        // returned here never reaches the caller.
        if (refuse) {
            message.setDelayedReply(true);
            bus_.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("no")));
            return {};
        }
        // The request is registered before its path is returned, so a Close sent right after the
        // reply finds it. The portal is its parent and deletes it.
        bus_.registerObject(path, new RecordingRequest(path, log_, this),
                            QDBusConnection::ExportScriptableSlots);
        return QDBusObjectPath(path);
    }

  private:
    QDBusConnection bus_;
    QStringList& log_;
    int requests_ = 0;
};

// The test's own bus with the inhibitor on its client connection and recording stand-ins of the
// screen saver and the portal, which log every call they get.
class InhibitorBus : public PrivateBus {
  public:
    // Both recorders go while the log and the underlying bus still exist, as they refer to both.
    ~InhibitorBus() {
        screenSaver_.reset();
        portal_.reset();
    }

    // The object is registered before the service name is claimed, so whoever sees the name can
    // already call it. The returned reference is valid until this bus is destroyed or the method
    // is called again.
    RecordingScreenSaver& OfferScreenSaver() {
        screenSaver_ = std::make_unique<RecordingScreenSaver>(Services(), log_);
        Services().registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                  screenSaver_.get(), QDBusConnection::ExportScriptableSlots);
        Services().registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
        return *screenSaver_;
    }
    RecordingPortal& OfferPortal() {
        portal_ = std::make_unique<RecordingPortal>(Services(), log_);
        Services().registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal_.get(),
                                  QDBusConnection::ExportScriptableSlots);
        Services().registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
        return *portal_;
    }

    // Handles events while waiting and returns at once if the count is already reached. More calls
    // than asked for also pass, which is why tests compare the settled log afterwards.
    bool WaitForCalls(qsizetype count) {
        return QTest::qWaitFor([&] { return log_.size() >= count; }, kWaitMs);
    }
    // The calls once every exchange the inhibitor has begun has run its course.
    QStringList Settled() {
        Settle();
        return log_;
    }

  private:
    // Declared before the recorders, which hold references to it, so that it is destroyed after
    // them.
    QStringList log_;
    std::unique_ptr<RecordingScreenSaver> screenSaver_;
    std::unique_ptr<RecordingPortal> portal_;
};

// Nothing may be shown: every test fails on a warning.
class ScreenSaverInhibitorTest : public QuietTest {};

TEST_F(ScreenSaverInhibitorTest, HoldsAnInhibitWhileNotAllowed) {
    const QString portalInhibit = QStringLiteral("Inhibit window '' flags 8 reason given");
    const QStringList screenSaverCalls = {"Inhibit Ondrix -> 41", "UnInhibit 41",
                                          "Inhibit Ondrix -> 42", "UnInhibit 42"};
    const struct {
        const char* label;
        bool screenSaver;
        bool portal;
        QStringList calls;
    } kCases[] = {
        {"screen saver", true, false, screenSaverCalls},
        {"portal only",
         false,
         true,
         {portalInhibit, "Close " + kRequestPrefix + "1", portalInhibit,
          "Close " + kRequestPrefix + "2"}},
        {"both, the screen saver first", true, true, screenSaverCalls},
    };
    // Each case gets a fresh bus, so cookies start at 41 and request numbers at 1 again.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        InhibitorBus bus;
        ASSERT_TRUE(bus.Running());
        if (c.screenSaver) {
            bus.OfferScreenSaver();
        }
        if (c.portal) {
            bus.OfferPortal();
        }
        auto inhibitor = std::make_unique<ScreenSaverInhibitor>(bus.Client());
        // Every tick passes the flag; only its changes may reach the bus.
        const auto ticks = [&](bool allowed, qsizetype calls) {
            // Three equal calls may add one log line at most. The counts passed in are totals
            // since the start of the case, and the initial "allowed" has to add none.
            for (int i = 0; i < 3; ++i) {
                inhibitor->SetAllowed(allowed);
            }
            EXPECT_TRUE(bus.WaitForCalls(calls));
            EXPECT_EQ(bus.Settled().size(), calls);
        };
        ticks(true, 0);
        ticks(false, 1);
        ticks(true, 2);
        ticks(false, 3);
        // The program ends while the screen saver is still not allowed.
        inhibitor.reset();
        // The fourth call is the release caused by destroying the inhibitor with its second
        // inhibit still held.
        EXPECT_TRUE(bus.WaitForCalls(4));
        EXPECT_EQ(bus.Settled(), c.calls);
    }
}

TEST_F(ScreenSaverInhibitorTest, ReleaseAskedWhileInhibitIsGrantedIsHonoured) {
    const struct {
        const char* label;
        QList<bool> whilePending;  // flag changes before the reply arrives
        bool endWhilePending;      // the program ends before the reply arrives
        QStringList calls;
    } kCases[] = {
        {"allowed again", {true}, false, {"Inhibit Ondrix -> 41", "UnInhibit 41"}},
        {"allowed and forbidden again", {true, false}, false, {"Inhibit Ondrix -> 41"}},
        {"program ends", {}, true, {"Inhibit Ondrix -> 41", "UnInhibit 41"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        InhibitorBus bus;
        ASSERT_TRUE(bus.Running());
        RecordingScreenSaver& screenSaver = bus.OfferScreenSaver();
        screenSaver.holdReplies = true;
        auto inhibitor = std::make_unique<ScreenSaverInhibitor>(bus.Client());
        inhibitor->SetAllowed(false);
        // The inhibit must have arrived before going on; otherwise there would be no held reply to
        // send later.
        ASSERT_TRUE(bus.WaitForCalls(1));
        for (const bool allowed : c.whilePending) {
            inhibitor->SetAllowed(allowed);
        }
        if (c.endWhilePending) {
            inhibitor.reset();
        }
        // The cookie reaches the client only now. In the last case the inhibitor is already gone,
        // yet cookie 41 still has to be released.
        screenSaver.SendHeldReplies();
        EXPECT_TRUE(bus.WaitForCalls(c.calls.size()));
        EXPECT_EQ(bus.Settled(), c.calls);
        // In the first case cookie 41 was released before this point, in the second it is released
        // here; the count is one either way.
        if (inhibitor) {
            // Whatever is held now is let go at the end, once.
            inhibitor.reset();
            const QStringList released = bus.Settled();
            EXPECT_EQ(released.count(QStringLiteral("UnInhibit 41")), 1)
                << released.join(", ").toStdString();
        }
    }
}

TEST_F(ScreenSaverInhibitorTest, RefusedInhibitIsDroppedQuietly) {
    InhibitorBus bus;
    ASSERT_TRUE(bus.Running());
    bus.OfferPortal().refuse = true;
    ScreenSaverInhibitor inhibitor(bus.Client());
    inhibitor.SetAllowed(false);
    // The refused call stays in the log as its first line, so the counts below go on to 2 and 3
    // and the last comparison skips one entry.
    ASSERT_TRUE(bus.WaitForCalls(1));
    inhibitor.SetAllowed(true);
    EXPECT_EQ(bus.Settled(), QStringList({"Inhibit window '' flags 8 reason given"}));

    // Nothing is left half done: once a screen saver turns up, the next change is honoured.
    bus.OfferScreenSaver();
    inhibitor.SetAllowed(false);
    EXPECT_TRUE(bus.WaitForCalls(2));
    inhibitor.SetAllowed(true);
    EXPECT_TRUE(bus.WaitForCalls(3));
    EXPECT_EQ(bus.Settled().mid(1), QStringList({"Inhibit Ondrix -> 41", "UnInhibit 41"}));
}

TEST_F(ScreenSaverInhibitorTest, WithoutServiceOrBusNothingHappens) {
    InhibitorBus bus;
    ASSERT_TRUE(bus.Running());
    const struct {
        const char* label;
        QDBusConnection connection;
    } kCases[] = {
        {"bus without services", bus.Client()},
        {"no session bus", QDBusConnection::sessionBus()},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        auto inhibitor = std::make_unique<ScreenSaverInhibitor>(c.connection);
        inhibitor->SetAllowed(false);
        // Lets the first attempt finish before the flag changes again. The later inhibitor is
        // destroyed without such a pause, so ending right after a request is covered too.
        bus.Settled();
        inhibitor->SetAllowed(true);
        inhibitor->SetAllowed(false);
        inhibitor.reset();
        bus.Settled();
    }
    // What was asked of nobody is not asked again of a screen saver that turns up later.
    bus.OfferScreenSaver();
    EXPECT_EQ(bus.Settled(), QStringList());
}

}  // namespace

int main(int argc, char** argv) {
    ClearDesktopEnvironment();
    // Whatever asks for the default session bus here gets none, never the developer's own.
    const TempDir nowhere;
    // Must be set before anything first asks for the session bus, because Qt keeps that connection
    // for later callers. The folder lives until main returns, and nothing creates the socket in
    // it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + nowhere.File("no-bus").c_str());
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "ScreenSaverInhibitorTest.moc"
