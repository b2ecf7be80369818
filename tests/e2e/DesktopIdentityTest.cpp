// The program as the desktop meets it, in real starts: its answers on the command line, its
// window class against its desktop entry, and one instance per user and display.
#include <gtest/gtest.h>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "XServer.h"

namespace {

constexpr int kWaitMs = 20000;

// Output of a short helper program such as xprop, or nothing when it fails.
QString Output(const QProcessEnvironment& environment, const QString& program,
               const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMs) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

bool Empty(const std::string& folder) {
    return std::filesystem::is_empty(folder);
}

class DesktopIdentityTest : public testing::Test {
  protected:
    DesktopIdentityTest() {
        for (const char* folder : {"home", "config", "runtime", "tmp"}) {
            std::filesystem::create_directory(dir_.File(folder));
        }
        std::filesystem::permissions(dir_.File("runtime"), std::filesystem::perms::owner_all);
    }
    ~DesktopIdentityTest() override {
        for (auto& process : processes_) {
            process->kill();
            process->waitForFinished();
        }
    }

    // This user's environment in the temporary folder, without any display or session bus.
    QProcessEnvironment Environment(QProcessEnvironment environment) const {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QString::fromLatin1(name));
        }
        // Without any address the bus library tries to launch a bus for the X display, which
        // fails and leaks on the way.
        environment.insert(
            QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
            QStringLiteral("unix:path=") + QString::fromStdString(dir_.File("no-bus")));
        for (const auto& [name, folder] : {std::pair{"HOME", "home"},
                                           {"XDG_CONFIG_HOME", "config"},
                                           {"XDG_RUNTIME_DIR", "runtime"},
                                           {"TMPDIR", "tmp"}}) {
            environment.insert(QString::fromLatin1(name),
                               QString::fromStdString(dir_.File(folder)));
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }
    // The same on `server`, whose display may be named otherwise, such as with its screen.
    QProcessEnvironment On(const XServer& server, const QString& display = QString()) const {
        QProcessEnvironment environment = Environment(QProcessEnvironment::systemEnvironment());
        environment.insert(QStringLiteral("DISPLAY"),
                           display.isEmpty() ? server.Display() : display);
        return environment;
    }

    QProcess* Start(const QProcessEnvironment& environment, const QStringList& arguments = {}) {
        auto& process = processes_.emplace_back(std::make_unique<QProcess>());
        process->setProcessEnvironment(environment);
        // What the program complains about shows with the test's failure.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(ONDRIX_EXECUTABLE), arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process.get();
    }
    // For a failure's message: whether the program still runs, or how it ended.
    static std::string StateOf(const QProcess* process) {
        if (process->state() != QProcess::NotRunning) {
            return "the program runs";
        }
        return "the program ended with " + std::to_string(process->exitCode());
    }
    static bool Ended(QProcess* process) {
        // waitForFinished() is false for a process that has already ended.
        return process->state() == QProcess::NotRunning || process->waitForFinished(kWaitMs);
    }

    // True once the guard's socket for the X display `display` takes connections.
    bool PrimaryListensOn(const QString& display) const {
        const QString socket =
            QString::fromStdString(dir_.File("runtime/ondrix-x11-")) + display + ".socket";
        return QTest::qWaitFor(
            [&] {
                QLocalSocket client;
                client.connectToServer(socket);
                return client.waitForConnected(100);
            },
            kWaitMs);
    }
    // The id of the window titled "Ondrix" on `server`, once there is one.
    static QString MainWindowOn(const XServer& server) {
        QString id;
        const bool found = QTest::qWaitFor(
            [&] {
                id = Output(server.Environment(), QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), QStringLiteral("^Ondrix$")});
                return !id.isEmpty();
            },
            kWaitMs);
        return found ? id.section(u'\n', 0, 0) : QString();
    }

    TempDir dir_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST_F(DesktopIdentityTest, HelpAndVersionAnswerWithoutDisplayWindowOrGuard) {
    const QString version = QStringLiteral("ondrix " ONDRIX_VERSION "\n");
    const struct {
        const char* label;
        QStringList arguments;
        QString output;  // the whole output, or a pattern it must match
        bool exact;
    } kCases[] = {
        {"--version", {"--version"}, version, true},
        {"-v", {"-v"}, version, true},
        {"--help",
         {"--help"},
         R"(^Usage: \S*ondrix \[options\] \[FILE\]\n(.*\n)*\s+-h, --help\s(.*\n)*\s+FILE\s)",
         false},
        {"-h beside Qt's own options", {"-platform", "xcb", "-h"}, R"(-v, --version\s)", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // No display at all: a start that made a window's application would fail here.
        QProcess* start = Start(Environment(QProcessEnvironment::systemEnvironment()), c.arguments);
        ASSERT_TRUE(Ended(start));
        EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start->exitCode(), 0);
        const QString output = QString::fromLocal8Bit(start->readAllStandardOutput());
        if (c.exact) {
            EXPECT_EQ(output.toStdString(), c.output.toStdString());
        } else {
            EXPECT_TRUE(QRegularExpression(c.output).match(output).hasMatch())
                << output.toStdString();
        }
        // The guard would have made its lock file in one of these.
        EXPECT_TRUE(Empty(dir_.File("runtime")));
        EXPECT_TRUE(Empty(dir_.File("tmp")));
    }
}

TEST_F(DesktopIdentityTest, WindowClassIsTheDesktopEntrysStartupWMClass) {
    const XServer server;
    ASSERT_TRUE(server.Running());
    const QProcess* program = Start(On(server));
    const QString window = MainWindowOn(server);
    ASSERT_FALSE(window.isEmpty()) << StateOf(program);
    // WM_CLASS(STRING) = "instance", "class"
    const QString wmClass = Output(server.Environment(), QStringLiteral("xprop"),
                                   {QStringLiteral("-id"), window, QStringLiteral("WM_CLASS")});
    const QRegularExpressionMatch names =
        QRegularExpression(R"re(= "([^"]*)", "([^"]*)"$)re").match(wmClass);
    ASSERT_TRUE(names.hasMatch()) << wmClass.toStdString();

    QSettings entry(QStringLiteral(ONDRIX_DESKTOP_ENTRY), QSettings::IniFormat);
    const QString startupClass =
        entry.value(QStringLiteral("Desktop Entry/StartupWMClass")).toString();
    EXPECT_FALSE(startupClass.isEmpty());
    EXPECT_EQ(names.captured(2).toStdString(), startupClass.toStdString());
    EXPECT_EQ(names.captured(1).toStdString(), startupClass.toStdString());
}

TEST_F(DesktopIdentityTest, EachDisplayHasAnInstanceOfItsOwn) {
    const XServer first;
    const XServer second;
    ASSERT_TRUE(first.Running() && second.Running());
    QProcess* onFirst = Start(On(first));
    ASSERT_TRUE(PrimaryListensOn(first.Display())) << StateOf(onFirst);
    QProcess* onSecond = Start(On(second));
    ASSERT_TRUE(PrimaryListensOn(second.Display())) << StateOf(onSecond);
    EXPECT_FALSE(MainWindowOn(second).isEmpty()) << StateOf(onSecond);

    // The same display named with its screen is the same display.
    QProcess* again = Start(On(first, first.Display() + ".0"));
    ASSERT_TRUE(Ended(again));
    EXPECT_EQ(again->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(again->exitCode(), 0);
    EXPECT_EQ(onFirst->state(), QProcess::Running);
    EXPECT_EQ(onSecond->state(), QProcess::Running);
}

}  // namespace
