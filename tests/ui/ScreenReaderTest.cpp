// What a screen reader hears of the program's windows, asked as it asks: through the registry
// of a real accessibility bus (a bus of the test's own with the desktop's AT-SPI registry on
// it), of a real start of the windows on an X server, through Qt's own bridge, which finds the
// accessibility bus as on a desktop, through the session bus.
#include <gtest/gtest.h>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <utility>
#include <vector>

#include "PrivateBus.h"
#include "XServer.h"

namespace {

constexpr int kWaitMs = 20000;
const QString kRegistry = QStringLiteral("org.a11y.atspi.Registry");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

// The session bus's pointer to the accessibility bus, which the desktop's bus launcher owns.
class AccessibilityBusAddress : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

  public:
    explicit AccessibilityBusAddress(QString address) : address_(std::move(address)) {}

  public slots:
    Q_SCRIPTABLE QString GetAddress() const { return address_; }

  private:
    QString address_;
};

// An object as AT-SPI names it: its owner on the bus and its path.
struct Reference {
    QString service;
    QString path;
};

// One event an object sent, as a screen reader hears it: "TextChanged", "insert", the text.
struct Event {
    QString path;
    QString kind;
    QString detail;
    QString value;
};

// Every object event the accessibility bus carries to the test.
class EventRecorder : public QObject {
    Q_OBJECT

  public:
    std::vector<Event> events;

  public slots:
    void Heard(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        events.push_back({message.path(), message.member(), arguments.value(0).toString(),
                          arguments.value(3).value<QDBusVariant>().variant().toString()});
    }
};

class ScreenReaderTest : public testing::Test {
  protected:
    // The windows shown, and the program as the registry lists it.
    void SetUp() override {
        ASSERT_TRUE(server_.Running());
        ASSERT_TRUE(session_.Running() && a11y_.Running());
        ASSERT_TRUE(OfferAccessibilityBus());
        ASSERT_TRUE(StartRegistry());
        ASSERT_TRUE(ShowWindows());
        application_ = Application();
        ASSERT_FALSE(application_.service.isEmpty());
    }
    ~ScreenReaderTest() override {
        for (QProcess* process : {&windows_, &registry_}) {
            process->terminate();
            process->waitForFinished(kWaitMs);
        }
    }

    QDBusMessage Call(const Reference& object, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const {
        QDBusMessage call =
            QDBusMessage::createMethodCall(object.service, object.path, interface, method);
        call.setArguments(arguments);
        return a11y_.Client().call(call, QDBus::Block, kWaitMs);
    }
    std::vector<Reference> Children(const Reference& object) const {
        const QDBusMessage reply = Call(object, kAccessible, QStringLiteral("GetChildren"));
        std::vector<Reference> children;
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return children;
        }
        const auto list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath path;
            list.beginStructure();
            list >> service >> path;
            list.endStructure();
            children.push_back({service, path.path()});
        }
        list.endArray();
        return children;
    }
    QString Name(const Reference& object) const {
        const QDBusMessage reply =
            Call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {kAccessible, QStringLiteral("Name")});
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
    }
    QString RoleName(const Reference& object) const {
        return Call(object, kAccessible, QStringLiteral("GetRoleName"))
            .arguments()
            .value(0)
            .toString();
    }
    // "role: name" of `object` and of everything below it, depth first.
    QStringList Tree(const Reference& object) const {
        QStringList lines{RoleName(object) + QStringLiteral(": ") + Name(object)};
        for (const Reference& child : Children(object)) {
            lines << Tree(child);
        }
        return lines;
    }
    // "role: name" of everything in the program's window of that title.
    QStringList WindowTree(const QString& title) const {
        for (const Reference& window : Children(application_)) {
            if (Name(window) == title) {
                return Tree(window);
            }
        }
        return {};
    }
    // The application that the registry lists under the program's name, once it is listed.
    Reference Application() const {
        Reference found;
        // Found or not, `found` says it.
        (void)QTest::qWaitFor(
            [&] {
                for (const Reference& application : Children({kRegistry, kRoot})) {
                    if (Name(application) == QStringLiteral("ondrix")) {
                        found = application;
                        return true;
                    }
                }
                return false;
            },
            kWaitMs);
        return found;
    }

    // The object of that role and name in the program's window of that title.
    Reference Find(const QString& title, const QString& role, const QString& name) const {
        for (const Reference& window : Children(application_)) {
            if (Name(window) == title) {
                return Find(window, role, name);
            }
        }
        return {};
    }
    Reference Find(const Reference& object, const QString& role, const QString& name) const {
        if (RoleName(object) == role && Name(object) == name) {
            return object;
        }
        for (const Reference& child : Children(object)) {
            if (Reference found = Find(child, role, name); !found.path.isEmpty()) {
                return found;
            }
        }
        return {};
    }
    bool Focused(const Reference& object) const {
        constexpr uint kFocused = 12;  // ATSPI_STATE_FOCUSED
        const QDBusMessage reply = Call(object, kAccessible, QStringLiteral("GetState"));
        const auto words = qdbus_cast<QList<uint>>(reply.arguments().value(0));
        return !words.isEmpty() && (words.first() & (1u << kFocused)) != 0;
    }
    // Asks the registry for every object event, as a screen reader does, and listens to them.
    bool ListenToEvents() {
        for (const char* kind : {"PropertyChange", "TextChanged", "StateChanged"}) {
            if (!a11y_.Client().connect(
                    QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                    QString::fromLatin1(kind), &recorder_, SLOT(Heard(QDBusMessage)))) {
                return false;
            }
        }
        const QDBusMessage reply = Call({kRegistry, QStringLiteral("/org/a11y/atspi/registry")},
                                        kRegistry, QStringLiteral("RegisterEvent"),
                                        {QStringLiteral("object:"), QStringList(), QString()});
        // The program hears of the listener before it answers a later call.
        return reply.type() == QDBusMessage::ReplyMessage && !Children(application_).empty();
    }
    // Waits for an event of that object, kind and detail; the events before it are left in
    // the record.
    const Event* AwaitEvent(const Reference& object, const QString& kind, const QString& detail) {
        const Event* found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (const Event& event : recorder_.events) {
                    if (event.path == object.path && event.kind == kind && event.detail == detail) {
                        found = &event;
                    }
                }
                return found != nullptr;
            },
            kWaitMs);
        return found;
    }
    void Tell(const QString& line) { windows_.write((line + u'\n').toUtf8()); }
    // What the helper is started with: its LAME window is that of one file unless told.
    virtual QStringList HelperArguments() const { return {}; }

    bool StartRegistry() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), a11y_.Address());
        registry_.setProcessEnvironment(environment);
        registry_.start(QStringLiteral("/usr/libexec/at-spi2-registryd"), {});
        return registry_.waitForStarted() &&
               QTest::qWaitFor(
                   [&] { return a11y_.Client().interface()->isServiceRegistered(kRegistry); },
                   kWaitMs);
    }
    bool ShowWindows() {
        QProcessEnvironment environment = server_.Environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The bridge speaks whether or not a screen reader said it listens.
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session_.Address());
        windows_.setProcessEnvironment(environment);
        windows_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windows_.start(QStringLiteral(ONDRIX_SCREEN_READER_HELPER), HelperArguments());
        return QTest::qWaitFor([&] { return windows_.canReadLine(); }, kWaitMs) &&
               windows_.readLine().trimmed() == "shown";
    }

    bool OfferAccessibilityBus() {
        return session_.Services().registerService(QStringLiteral("org.a11y.Bus")) &&
               session_.Services().registerObject(QStringLiteral("/org/a11y/bus"), &busAddress_,
                                                  QDBusConnection::ExportScriptableSlots);
    }

    XServer server_;
    PrivateBus session_;
    PrivateBus a11y_;
    AccessibilityBusAddress busAddress_{a11y_.Address()};
    QProcess registry_;
    QProcess windows_;
    Reference application_;
    EventRecorder recorder_;
};

TEST_F(ScreenReaderTest, HearsFramesWithTheirTitlesANamedProgressBarAndTheWholeFileLine) {
    QStringList windows;
    for (const Reference& window : Children(application_)) {
        windows << RoleName(window) + QStringLiteral(": ") + Name(window);
    }
    windows.sort();
    EXPECT_EQ(windows.join(QStringLiteral(", ")).toStdString(), "frame: LAME, frame: Ondrix");

    const QStringList lame = WindowTree(QStringLiteral("LAME"));
    EXPECT_TRUE(lame.contains(QStringLiteral("progress bar: encoding progress")))
        << lame.join(u'\n').toStdString();
    EXPECT_TRUE(lame.contains(QStringLiteral("label: take %2 of %3.wav, 3 of 12")))
        << lame.join(u'\n').toStdString();
}

// The two "..." buttons are heard by what they do, not as three dots.
TEST_F(ScreenReaderTest, HearsTheBrowseButtonsByWhatTheyDo) {
    const QStringList main = WindowTree(QStringLiteral("Ondrix"));
    for (const char* button :
         {"push button: choose input file", "push button: choose lame location"}) {
        EXPECT_TRUE(main.contains(QString::fromLatin1(button))) << button << "\n"
                                                                << main.join(u'\n').toStdString();
    }
    EXPECT_FALSE(main.contains(QStringLiteral("push button: ...")))
        << main.join(u'\n').toStdString();
}

// In a batch, each file's LAME window opens with the focus on the line that names its file, not
// on its log; a new place is announced, and the log grows by the encoder's new lines alone.
TEST_F(ScreenReaderTest, TheLameWindowSaysItsFileAndItsLogGrowsByItsNewLines) {
    const Reference place = Find(QStringLiteral("LAME"), QStringLiteral("label"),
                                 QStringLiteral("take %2 of %3.wav, 3 of 12"));
    const Reference log =
        Find(QStringLiteral("LAME"), QStringLiteral("text"), QStringLiteral("encoder output"));
    ASSERT_FALSE(place.path.isEmpty())
        << WindowTree(QStringLiteral("LAME")).join(u'\n').toStdString();
    ASSERT_FALSE(log.path.isEmpty())
        << WindowTree(QStringLiteral("LAME")).join(u'\n').toStdString();
    EXPECT_TRUE(Focused(place));
    EXPECT_FALSE(Focused(log));
    ASSERT_TRUE(ListenToEvents());

    Tell(QStringLiteral("place part2.wav 2 3"));
    // The event names the object; a screen reader then asks for its new name.
    ASSERT_NE(
        AwaitEvent(place, QStringLiteral("PropertyChange"), QStringLiteral("accessible-name")),
        nullptr);
    EXPECT_EQ(Name(place).toStdString(), "part2.wav, 2 of 3");

    Tell(QStringLiteral("output first line"));
    ASSERT_NE(AwaitEvent(log, QStringLiteral("TextChanged"), QStringLiteral("insert")), nullptr);
    recorder_.events.clear();
    Tell(QStringLiteral("output second line"));
    const Event* added = AwaitEvent(log, QStringLiteral("TextChanged"), QStringLiteral("insert"));
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->value.contains(QStringLiteral("first line"))) << added->value.toStdString();
    EXPECT_TRUE(added->value.contains(QStringLiteral("second line"))) << added->value.toStdString();
    for (const Event& event : recorder_.events) {
        EXPECT_FALSE(event.path == log.path && event.detail == QStringLiteral("delete"))
            << event.value.toStdString();
    }
}

// The LAME window of a batch at two encoders at once, the first two of three files in flight.
class BatchScreenReaderTest : public ScreenReaderTest {
  protected:
    QStringList HelperArguments() const override { return {QStringLiteral("batch")}; }

    double Value(const Reference& object) const {
        const QDBusMessage reply =
            Call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {QStringLiteral("org.a11y.atspi.Value"), QStringLiteral("CurrentValue")});
        return reply.arguments().value(0).value<QDBusVariant>().variant().toDouble();
    }
    // How many changes of that property the object has sent so far.
    std::size_t Changes(const Reference& object, const QString& property) const {
        return static_cast<std::size_t>(
            std::ranges::count_if(recorder_.events, [&](const Event& event) {
                return event.path == object.path &&
                       event.kind == QStringLiteral("PropertyChange") && event.detail == property;
            }));
    }
    bool AwaitChanges(const Reference& object, const QString& property, std::size_t count) {
        return QTest::qWaitFor([&] { return Changes(object, property) >= count; }, kWaitMs);
    }
};

// The list, its rows and every bar are heard by name; the rows' bars and the batch's bar are
// heard as they move, and the batch's line once for each file finished, not at each estimate.
TEST_F(BatchScreenReaderTest, HearsTheFilesInFlightTheirBarsAndTheBatchFileByFile) {
    const QStringList lame = WindowTree(QStringLiteral("LAME"));
    for (const char* part :
         {"list: files being encoded", "list item: 1.wav, 1 of 3", "list item: 2.wav, 2 of 3",
          "progress bar: progress of 1.wav", "progress bar: progress of 2.wav",
          "progress bar: batch progress", "label: 0 of 3 files", "push button: stop"}) {
        EXPECT_TRUE(lame.contains(QString::fromLatin1(part))) << part << "\n"
                                                              << lame.join(u'\n').toStdString();
    }
    const QString window = QStringLiteral("LAME");
    const Reference first =
        Find(window, QStringLiteral("list item"), QStringLiteral("1.wav, 1 of 3"));
    const Reference firstBar =
        Find(window, QStringLiteral("progress bar"), QStringLiteral("progress of 1.wav"));
    const Reference batchBar =
        Find(window, QStringLiteral("progress bar"), QStringLiteral("batch progress"));
    const Reference batchLine =
        Find(window, QStringLiteral("label"), QStringLiteral("0 of 3 files"));
    for (const Reference* part : {&first, &firstBar, &batchBar, &batchLine}) {
        ASSERT_FALSE(part->path.isEmpty()) << lame.join(u'\n').toStdString();
    }
    // The window opens on its first file, which a screen reader says first.
    EXPECT_TRUE(Focused(first));
    ASSERT_TRUE(ListenToEvents());
    const QString accessibleValue = QStringLiteral("accessible-value");
    const QString accessibleName = QStringLiteral("accessible-name");

    Tell(QStringLiteral(
        "output 1   100/200   (50%)|    0:00/    0:00|    0:00/    0:00|   1.0000x|    0:09 "));
    ASSERT_TRUE(AwaitChanges(firstBar, accessibleValue, 1));
    EXPECT_EQ(Value(firstBar), 50);
    ASSERT_TRUE(AwaitChanges(batchBar, accessibleValue, 1));
    EXPECT_EQ(Value(batchBar), 50);  // half a file of three, in hundredths of a file

    const struct {
        const char* command;
        const char* heard;
    } kFiles[] = {
        {"finish 1", "1 of 3 files"},
        {"finish 2", "2 of 3 files"},
        {"finish 3", "3 of 3 files"},
    };
    for (std::size_t i = 0; i < std::size(kFiles); ++i) {
        SCOPED_TRACE(kFiles[i].command);
        Tell(QString::fromLatin1(kFiles[i].command));
        // The bus keeps the order of the events: a change at an estimate would be counted here.
        ASSERT_TRUE(AwaitChanges(batchLine, accessibleName, i + 1));
        EXPECT_EQ(Changes(batchLine, accessibleName), i + 1);
        EXPECT_EQ(Name(batchLine).toStdString(), kFiles[i].heard);
        EXPECT_EQ(Value(batchBar), 100.0 * double(i + 1));
        if (i == 0) {
            // The freed place takes the third file, and its row says so.
            Tell(QStringLiteral("place 3 3.wav 3"));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return !Find(window, QStringLiteral("list item"),
                                 QStringLiteral("3.wav, 3 of 3"))
                                .path.isEmpty();
                },
                kWaitMs))
                << WindowTree(window).join(u'\n').toStdString();
        }
    }
}

}  // namespace

#include "ScreenReaderTest.moc"
