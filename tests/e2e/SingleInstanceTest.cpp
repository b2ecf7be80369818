// Real starts of the program: one instance per user, however and whenever it is started, and
// whatever its parent hands on.
#include <signal.h>
#include <sys/stat.h>

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "LocalFileName.h"
#include "SingleInstanceGuard.h"
#include "UiTestFixture.h"

namespace {

constexpr int kStartTimeoutMs = 20000;
const std::string kProfile = "[Other]\nKey=Value\n[Ondrix]\nPath=/opt/lame\n";

class SingleInstanceTest : public UiTestFixture {
  public:
    SingleInstanceTest() {
        std::filesystem::create_directories(Home().File("config/ondrix"));
        std::ofstream(ProfilePath().toStdString()) << kProfile;
    }
    ~SingleInstanceTest() override {
        for (auto& process : processes_) {
            process->kill();
            process->waitForFinished();
        }
    }

    QProcess* Start() { return Start(QStringLiteral(ONDRIX_EXECUTABLE), {}); }
    // `inChild` runs in the started process before its program does.
    QProcess* Start(const QString& program, const QStringList& arguments,
                    const std::function<void()>& inChild = {},
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
        auto& process = processes_.emplace_back(std::make_unique<QProcess>());
        if (inChild) {
            process->setChildProcessModifier(inChild);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(channels);
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted());
        return process.get();
    }

    // True once some socket in the runtime folder takes connections: a primary is listening.
    bool PrimaryListens() const {
        return QTest::qWaitFor(
            [this] {
                for (const auto& entry :
                     std::filesystem::directory_iterator(Home().File("runtime"))) {
                    if (entry.is_socket() && Connects(entry.path().string())) {
                        return true;
                    }
                }
                return false;
            },
            kStartTimeoutMs);
    }
    static bool Connects(const std::string& path) {
        QLocalSocket socket;
        socket.connectToServer(QString::fromStdString(path));
        const bool connected = socket.waitForConnected(100);
        socket.abort();
        return connected;
    }
    static void ExpectEndedWithZero(QProcess* process) {
        // waitForFinished() is false for a process that has already ended.
        ASSERT_TRUE(process->state() == QProcess::NotRunning ||
                    process->waitForFinished(kStartTimeoutMs));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }

    std::vector<std::unique_ptr<QProcess>> processes_;
};

bool IgnoresChildSignal(const QProcess* process) {
    std::ifstream status("/proc/" + std::to_string(process->processId()) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigIgn:")) {
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGCHLD - 1)) & 1;
        }
    }
    ADD_FAILURE() << "no signal mask for " << process->processId();
    return false;
}

TEST_F(SingleInstanceTest, AnIgnoredChildSignalFromTheParentIsTakenBackAtStart) {
    // Left ignored, the kernel would reap every encoder at once and its end would go unseen.
    const auto ignoreChildSignal = [] { signal(SIGCHLD, SIG_IGN); };
    // Any other program keeps what the parent hands on.
    EXPECT_TRUE(IgnoresChildSignal(Start("sleep", {"300"}, ignoreChildSignal)));
    QProcess* program = Start(QStringLiteral(ONDRIX_EXECUTABLE), {}, ignoreChildSignal);
    ASSERT_TRUE(PrimaryListens());
    EXPECT_FALSE(IgnoresChildSignal(program));
}

TEST_F(SingleInstanceTest, ASecondStartEndsAtOnceWithoutTouchingTheProfile) {
    QProcess* first = Start();
    ASSERT_TRUE(PrimaryListens());
    // In the profile's place a pipe without a writer: a start that opened it would hang.
    const std::string profile = ProfilePath().toStdString();
    std::filesystem::rename(profile, profile + ".kept");
    ASSERT_EQ(mkfifo(profile.c_str(), 0600), 0);
    QProcess* second = Start();
    ExpectEndedWithZero(second);
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_TRUE(std::filesystem::is_fifo(profile));
    std::filesystem::remove(profile);
    EXPECT_EQ(ReadFile(profile + ".kept"), kProfile);
}

TEST_F(SingleInstanceTest, TwoStartsAtOnceLeaveOneRunning) {
    QProcess* one = Start();
    QProcess* other = Start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return one->state() == QProcess::NotRunning || other->state() == QProcess::NotRunning;
        },
        kStartTimeoutMs));
    QProcess* ended = one->state() == QProcess::NotRunning ? one : other;
    QProcess* running = ended == one ? other : one;
    ExpectEndedWithZero(ended);
    // The one left listens, so it is the running instance: a further start hands over to it.
    ASSERT_TRUE(PrimaryListens());
    ExpectEndedWithZero(Start());
    EXPECT_EQ(running->state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, WhatACrashedInstanceLeftDoesNotBlockTheNextStart) {
    QProcess* crashed = Start();
    ASSERT_TRUE(PrimaryListens());
    crashed->kill();
    ASSERT_TRUE(crashed->waitForFinished());

    QProcess* next = Start();
    ASSERT_TRUE(PrimaryListens());
    // It is the primary now: a further start hands over to it.
    ExpectEndedWithZero(Start());
    EXPECT_EQ(next->state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, ASecondStartHandsItsFileOverAsAnAbsolutePath) {
    // This test is the running instance, so it sees what the start hands over.
    SingleInstanceGuard running;
    ASSERT_TRUE(running.TryLock());
    running.Listen();
    QSignalSpy opened(&running, &SingleInstanceGuard::OpenRequested);
    QSignalSpy shown(&running, &SingleInstanceGuard::ShowRequested);
    std::filesystem::create_directories(Home().File("wavs"));
    const std::string song = Home().Write("wavs/SONG.WAV", "");
    const std::string latin1 = Home().Write("wavs/caf\xe9.WAV", "");
    const struct {
        const char* label;
        std::string argument;  // as printf's %b reads it, so it may hold any byte
        std::string handedOver;
    } kCases[] = {
        {"a bare name", "SONG.WAV", song},
        {"a name that is no UTF-8", "caf\\0351.WAV", latin1},
        {"a file URL", "file://" + song, song},
        {"a file URL of a name that is no UTF-8", "file://" + Home().File("wavs/caf%E9.WAV"),
         latin1},
    };
    // Started in the file's folder: the running instance stands elsewhere. Qt's own options
    // beside the file are Qt's, not a second FILE.
    QDir::setCurrent(QString::fromStdString(Home().File("wavs")));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        opened.clear();
        // Through the shell, since a QProcess argument is text and could not hold every byte.
        QProcess* second =
            Start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral(R"sh(exec "$0" -platform offscreen "$(printf '%b' "$1")")sh"),
                   QStringLiteral(ONDRIX_EXECUTABLE), QString::fromStdString(c.argument)});
        // Waited for with the event loop running, since this guard answers from it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1; }, kStartTimeoutMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return second->state() == QProcess::NotRunning; },
                                    kStartTimeoutMs));
        ExpectEndedWithZero(second);
        EXPECT_EQ(ToLocalFileName(opened.at(0).at(0).toString()), c.handedOver);
    }
    EXPECT_EQ(shown.count(), 0);
}

// An unknown option, or a FILE that no one could choose with the input's file dialog, ends the
// start with a reason, before any instance is looked for.
TEST_F(SingleInstanceTest, AStartWithAnUnknownOptionOrWithoutOneExistingFileEndsWithAReason) {
    std::filesystem::create_directories(Home().File("wavs"));
    const QString song = QString::fromStdString(Home().Write("wavs/SONG.WAV", ""));
    const QString folder = QString::fromStdString(Home().File("wavs"));
    const QString gone = QString::fromStdString(Home().File("wavs/GONE.WAV"));
    const struct {
        const char* label;
        QStringList arguments;
        QString reason;
    } kCases[] = {
        {"a file that does not exist", {gone}, "ondrix: not a file: " + gone},
        {"a folder", {folder}, "ondrix: not a file: " + folder},
        {"two files",
         {song, song},
         QStringLiteral("ondrix: only one FILE can be opened at a time")},
        {"an unknown option", {"--bogus", song}, "ondrix: Unknown option 'bogus'."},
        {"an unknown option beside Qt's own",
         {"-style", "Fusion", "--bogus"},
         "ondrix: Unknown option 'bogus'."},
        // The start would have opened a file of that name.
        {"after --, an option's name is the FILE",
         {"--", "--bogus"},
         "ondrix: not a file: --bogus"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        QProcess* start =
            Start(QStringLiteral(ONDRIX_EXECUTABLE), c.arguments, {}, QProcess::SeparateChannels);
        ASSERT_TRUE(start->waitForFinished(kStartTimeoutMs));
        EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(start->exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(start->readAllStandardError()).trimmed(), c.reason);
        EXPECT_TRUE(std::filesystem::is_empty(Home().File("runtime")));
    }
}

}  // namespace
