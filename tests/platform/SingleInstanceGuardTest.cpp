/*
 * Tests SingleInstanceGuard both as separate processes of a helper program and as guard objects
 * inside the test process. The process tests release a Helper with "go" and judge it by the lines
 * it prints, such as "primary", "secondary" and "show". The others play one side themselves,
 * holding ondrix.lock with a QLockFile or speaking the line protocol over ondrix.socket. The
 * fixture gives each test its own runtime folder, through which lock holder and later starts find
 * each other. The guard works through signals, so the tests keep the event loop running while they
 * wait, and spies are set up before the action they watch.
 */
#include "SingleInstanceGuard.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>

#include "TempDir.h"

namespace {

using namespace std::chrono_literals;

// An upper limit in milliseconds, not a delay: the waits end as soon as their condition holds.
constexpr int kWaitMs = 15000;
// The cases that use this id run just as root, so it differs from the id of the tests' own
// process.
constexpr uid_t kOtherUser = 65534;
// Few and short retries, so that giving up takes a fraction of a second.
constexpr SingleInstanceTiming kQuickRetries{.attempts = 3, .retryInterval = 10ms};

// Waits until a timer longer than the guard's retry interval has fired: a retry that was due
// by then would have come first.
void WaitPastARetry() {
    QTimer marker;
    marker.setSingleShot(true);
    QSignalSpy fired(&marker, &QTimer::timeout);
    // With an interval of 10 ms the marker fires after 30 ms.
    marker.start(kQuickRetries.retryInterval * 3);
    ASSERT_TRUE(fired.wait(kWaitMs));
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// lstat looks at a link itself and not at its target. The mask drops the file type but keeps the
// sticky and set-id bits, so a comparison with 0700 also fails on those. A missing path gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A missing path gives 0 here too, which is also root's id, so the callers check the mode of the
// same folder alongside.
uid_t OwnerOf(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_uid;
}

// One start of the helper program; its output lines are collected as they come.
class Helper {
  public:
    Helper(const QProcessEnvironment& environment, const QString& program,
           const QStringList& arguments = {}) {
        process_.setProcessEnvironment(environment);
        // The helper's standard error goes straight to that of the test, so messages cannot mix
        // with the lines that are compared.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { Collect(); });
        process_.start(program, arguments);
    }
    ~Helper() {
        // A test that stops early at a failed assertion still leaves no helper behind to hold the
        // lock. Waiting after the kill lets the process be reaped before its QProcess is
        // destroyed.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // QProcess buffers what is written while the program is still starting, so this may directly
    // follow the constructor.
    void Go() { process_.write("go\n"); }
    // Compares whole lines: "show" does not match a line that merely contains it. Lines that came
    // before the call count too.
    bool WaitFor(const char* line) {
        return QTest::qWaitFor([&] { return lines_.contains(QLatin1String(line)); }, kWaitMs);
    }
    // Waits in the event loop, unlike waitForFinished, so the output of this and other helpers is
    // still collected meanwhile.
    bool WaitForExit() {
        return QTest::qWaitFor([&] { return process_.state() == QProcess::NotRunning; }, kWaitMs);
    }
    // End of input asks the helper to end normally, so that it can clean up; Kill gives it no
    // chance to.
    void CloseInput() { process_.closeWriteChannel(); }
    void Kill() { process_.kill(); }
    qsizetype Count(const char* line) const { return lines_.count(QLatin1String(line)); }
    const QStringList& Lines() const { return lines_; }
    bool EndedWithSuccess() const {
        // The exit code means something just after a normal exit, so the status is checked first.
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

  private:
    void Collect() {
        buffer_ += process_.readAllStandardOutput();
        // Output comes in arbitrary pieces, so an unfinished line waits in the buffer. After "pri"
        // and then "mary\nsh" the list gains "primary" and "sh" stays for the next piece.
        for (qsizetype end; (end = buffer_.indexOf('\n')) >= 0; buffer_.remove(0, end + 1)) {
            lines_ << QString::fromUtf8(buffer_.left(end));
        }
    }

    QProcess process_;
    QByteArray buffer_;
    QStringList lines_;
};

class SingleInstanceGuardTest : public testing::Test {
  protected:
    SingleInstanceGuardTest()
        : runtime_(dir_.File("runtime")), environment_(QProcessEnvironment::systemEnvironment()) {
        // The folder is made private to its owner, the mode that the folder test below expects of
        // the one in use.
        mkdir(runtime_.c_str(), 0700);
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), Q(runtime_));
        // The variable is set twice: in environment_ for the helper processes, and here for guards
        // created in this process. A test that changes the folder has to change the side it uses.
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }

    // The helper gets its go at once. A test that needs several starts to wait for each other
    // builds its Helper objects directly.
    std::unique_ptr<Helper> Start(const QString& program = QStringLiteral(SINGLE_INSTANCE_HELPER),
                                  const QStringList& arguments = {}) {
        auto helper = std::make_unique<Helper>(environment_, program, arguments);
        helper->Go();
        return helper;
    }
    // A second start: it must hand over and end at once with status 0.
    void ExpectHandsOver(Helper& second) {
        ASSERT_TRUE(second.WaitForExit());
        // The complete output is compared, so a start that first took itself for the primary, or
        // showed a window of its own, fails here.
        EXPECT_EQ(second.Lines(), QStringList({"secondary", "done"}));
        EXPECT_TRUE(second.EndedWithSuccess());
    }

    TempDir dir_;
    std::string runtime_;
    QProcessEnvironment environment_;
};

TEST_F(SingleInstanceGuardTest, SecondStartAsksTheRunningOneToShowAndEnds) {
    auto first = Start();
    ASSERT_TRUE(first->WaitFor("primary"));
    // A lock held for hours is still held: only a dead holder makes it stale.
    const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    // An hour is far beyond the 30 seconds after which QLockFile by default takes a lock for
    // stale. Were age to count, the next start would become a second primary.
    ASSERT_EQ(utimensat(AT_FDCWD, (runtime_ + "/ondrix.lock").c_str(), anHourAgo, 0), 0);
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        auto second = Start();
        ExpectHandsOver(*second);
        // The count grows over the loop: 1 after the first further start, 2 after the second.
        EXPECT_TRUE(QTest::qWaitFor([&] { return first->Count("show") == start; }, kWaitMs));
    }

    // An instance that ends normally takes its socket and lock along and leaves the place free.
    first->CloseInput();
    ASSERT_TRUE(first->WaitForExit());
    EXPECT_TRUE(first->EndedWithSuccess());
    EXPECT_FALSE(Exists(runtime_ + "/ondrix.socket"));
    EXPECT_FALSE(Exists(runtime_ + "/ondrix.lock"));
    // The temporary helper lives to the end of this statement and is then killed by its
    // destructor.
    EXPECT_TRUE(Start()->WaitFor("primary"));
}

TEST_F(SingleInstanceGuardTest, ASecondStartWithAFileHandsItOver) {
    auto first = Start();
    ASSERT_TRUE(first->WaitFor("primary"));
    // Every name a file can have, a line end included.
    for (const QString& path :
         {QStringLiteral("/music/SONG.WAV"), QStringLiteral("/my music/a b.wav"),
          QStringLiteral("/odd/line\nend.wav"), QStringLiteral("/odd/100%25 %.wav"),
          QStringLiteral("/fran\u00e7ais/\u00e9t\u00e9.wav")}) {
        SCOPED_TRACE(path.toStdString());
        auto second = Start(QStringLiteral(SINGLE_INSTANCE_HELPER), {path});
        ExpectHandsOver(*second);
        // The expected line is percent-encoded, so a name with a line end remains one line of
        // output: "/odd/line\nend.wav" is expected as "%2Fodd%2Fline%0Aend.wav". The name that
        // already contains "%25" shows that nothing is decoded once too often, as its percent sign
        // must come back as "%25" followed by "25".
        const QByteArray line = "open " + path.toUtf8().toPercentEncoding();
        EXPECT_TRUE(QTest::qWaitFor([&] { return first->Count(line.constData()) == 1; }, kWaitMs));
    }
    // The window is shown along with the file; a plain start still only asks to show it.
    EXPECT_EQ(first->Count("show"), 0);
    ExpectHandsOver(*Start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->Count("show") == 1; }, kWaitMs));
}

TEST_F(SingleInstanceGuardTest, SimultaneousStartsLeaveExactlyOnePrimary) {
    constexpr int kStarts = 6;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<Helper>> helpers;
        for (int i = 0; i < kStarts; ++i) {
            // Built without Start(), which would send the go at once and let the first helper win
            // before the last one exists.
            helpers.push_back(std::make_unique<Helper>(
                environment_, QStringLiteral(SINGLE_INSTANCE_HELPER), QStringList()));
        }
        // All are waiting for their go by now, and get it within microseconds of each other.
        for (auto& helper : helpers) {
            helper->Go();
        }
        Helper* primary = nullptr;
        for (auto& helper : helpers) {
            // The first line tells the role. Which helper wins is left open; it matters just that
            // there is one winner and that the others hand over to it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !helper->Lines().isEmpty(); }, kWaitMs));
            if (helper->Lines().first() == QLatin1String("primary")) {
                EXPECT_EQ(primary, nullptr) << "two primaries";
                primary = helper.get();
            } else {
                ExpectHandsOver(*helper);
            }
        }
        ASSERT_NE(primary, nullptr);
        // Each of the five losers must have reached the winner, even one that asked before the
        // winner was listening.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return primary->Count("show") == kStarts - 1; }, kWaitMs));
        // The winner has to be gone before the next round, or all starts of that round would find
        // the place taken.
        primary->CloseInput();
        ASSERT_TRUE(primary->WaitForExit());
    }
}

TEST_F(SingleInstanceGuardTest, CrashedInstanceDoesNotBlockTheNext) {
    auto crashed = Start();
    ASSERT_TRUE(crashed->WaitFor("primary"));
    // The kill cannot be caught, so the helper ends without removing its files, as the two
    // assertions below confirm.
    crashed->Kill();
    ASSERT_TRUE(crashed->WaitForExit());
    ASSERT_TRUE(Exists(runtime_ + "/ondrix.socket")) << "a crash should leave its socket behind";
    ASSERT_TRUE(Exists(runtime_ + "/ondrix.lock")) << "a crash should leave its lock behind";

    auto next = Start();
    ASSERT_TRUE(next->WaitFor("primary"));
    // Becoming primary proves just that the stale lock was taken over. The third start shows that
    // the stale socket was replaced as well and that the new primary answers on it.
    auto third = Start();
    ExpectHandsOver(*third);
    EXPECT_TRUE(QTest::qWaitFor([&] { return next->Count("show") == 1; }, kWaitMs));
}

TEST_F(SingleInstanceGuardTest, AnotherUsersInstanceDoesNotCount) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "starting a program as another user needs root";
    }
    // Without runtime folders both users fall back to one shared temporary folder, open to all.
    const std::string shared = dir_.File("shared");
    mkdir(shared.c_str(), 0700);
    // The other user has to pass through this folder to reach the shared one, which lies inside
    // it.
    chmod(dir_.Path().c_str(), 0755);
    // chmod follows mkdir because the umask would strip bits from the mode given there. The sticky
    // bit lets both users create entries but not remove each other's, as in a usual temporary
    // folder.
    chmod(shared.c_str(), 01777);
    const std::string helper = shared + "/single_instance_helper";
    // The copy gives the other user a program that is certain to be within reach; the place of the
    // original may be closed to that user.
    std::filesystem::copy_file(SINGLE_INSTANCE_HELPER, helper);
    chmod(helper.c_str(), 0755);
    environment_.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment_.insert(QStringLiteral("TMPDIR"), Q(shared));

    auto mine = Start(Q(helper));
    ASSERT_TRUE(mine->WaitFor("primary"));
    // setpriv changes the ids and then becomes the helper in the same process, so the go, the
    // output and a kill reach the helper itself.
    auto theirs = Start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=%1").arg(kOtherUser),
                                                    QStringLiteral("--regid=%1").arg(kOtherUser),
                                                    QStringLiteral("--clear-groups"), Q(helper)});
    ASSERT_TRUE(theirs->WaitFor("primary"));
    auto again = Start(Q(helper));
    ExpectHandsOver(*again);
    // The third start belongs to the first user, so it must find that user's instance and leave
    // the other one alone, although both keep their folders in the same place.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mine->Count("show") == 1; }, kWaitMs));
    EXPECT_EQ(theirs->Count("show"), 0);

    const std::string myFolder = shared + "/ondrix-" + std::to_string(geteuid());
    const std::string theirFolder = shared + "/ondrix-" + std::to_string(kOtherUser);
    EXPECT_EQ(ModeOf(myFolder), 0700u);
    EXPECT_EQ(ModeOf(theirFolder), 0700u);
    EXPECT_EQ(OwnerOf(theirFolder), kOtherUser);
}

// Which folder holds the lock and the socket. Where the shared name is not a private folder of
// ours, a folder of our own beside it does, the same for every start, and standard error says
// so; whatever stands at the shared name stays untouched.
TEST_F(SingleInstanceGuardTest, UsesOnlyAPrivateFolderOfThisUser) {
    const std::string temp = dir_.File("tmp");
    const std::string fallback = temp + "/ondrix-" + std::to_string(geteuid());
    const std::string elsewhere = dir_.File("elsewhere");
    const std::string earlier = fallback + "-Earlie";
    // A marker and not a path: the name of a newly made folder is not known beforehand, so the
    // test finds it by comparing the entries of the temporary folder.
    const std::string kOwnBeside = "own folder beside";
    const struct {
        const char* label;
        const char* runtime;  // nullptr: unset
        // Returns false when the state cannot be set up, as without root; the case is then skipped
        // with a message.
        std::function<bool()> prepare;
        std::string expected;
        // The folder that must still be empty afterwards. When it is set, a message on standard
        // error is expected too; when it is empty, there must be none.
        std::string untouched;
    } kCases[] = {
        {"runtime folder", runtime_.c_str(), [] { return true; }, runtime_, ""},
        {"no runtime folder", nullptr, [] { return true; }, fallback, ""},
        {"runtime folder missing", "/nonexistent-runtime", [] { return true; }, fallback, ""},
        {"relative runtime folder", "runtime", [] { return true; }, fallback, ""},
        {"fallback open to all", nullptr,
         [&] { return mkdir(fallback.c_str(), 0777) == 0 && chmod(fallback.c_str(), 0777) == 0; },
         kOwnBeside, fallback},
        {"fallback open to the group", nullptr,
         [&] { return mkdir(fallback.c_str(), 0750) == 0 && chmod(fallback.c_str(), 0750) == 0; },
         kOwnBeside, fallback},
        {"fallback of another user", nullptr,
         [&] {
             // The check for root comes first, so nothing is created when the case is going to be
             // skipped.
             return geteuid() == 0 && mkdir(fallback.c_str(), 0700) == 0 &&
                    chown(fallback.c_str(), kOtherUser, kOtherUser) == 0;
         },
         kOwnBeside, fallback},
        {"fallback is a link", nullptr,
         [&] {
             // The link leads to a private folder of this very user, so following it would look
             // acceptable. The target is what must stay empty.
             return mkdir(elsewhere.c_str(), 0700) == 0 &&
                    symlink(elsewhere.c_str(), fallback.c_str()) == 0;
         },
         kOwnBeside, elsewhere},
        {"own folder of an earlier start", nullptr,
         [&] {
             // The shared name is unusable but an own private folder already stands beside it, and
             // that one must be taken instead of a further new one.
             return mkdir(fallback.c_str(), 0777) == 0 && chmod(fallback.c_str(), 0777) == 0 &&
                    mkdir(earlier.c_str(), 0700) == 0;
         },
         earlier, fallback},
        {"earlier folder of another user", nullptr,
         [&] {
             return geteuid() == 0 && mkdir(fallback.c_str(), 0777) == 0 &&
                    chmod(fallback.c_str(), 0777) == 0 && mkdir(earlier.c_str(), 0700) == 0 &&
                    chown(earlier.c_str(), kOtherUser, kOtherUser) == 0;
         },
         kOwnBeside, earlier},
    };
    setenv("TMPDIR", temp.c_str(), 1);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // Each case starts with an empty temporary folder, so a folder made for one case cannot be
        // found again by the next.
        std::filesystem::remove_all(temp);
        std::filesystem::remove_all(elsewhere);
        std::filesystem::create_directories(temp);
        if (c.runtime == nullptr) {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", c.runtime, 1);
        }
        if (!c.prepare()) {
            std::cout << "skipped: " << c.label << " needs root\n";
            continue;
        }
        // Taken after prepare and before the first guard, so that whatever is new later was made
        // by the guards.
        std::set<std::string> earlierEntries;
        for (const auto& entry : std::filesystem::directory_iterator(temp)) {
            earlierEntries.insert(entry.path().string());
        }
        SingleInstanceGuard first;
        SingleInstanceGuard second;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(first.TryLock());
        first.Listen();
        // The second guard fails to lock just when it has come to the same folder as the first, so
        // this also proves that the choice is stable between starts.
        EXPECT_FALSE(second.TryLock());
        const std::string said = testing::internal::GetCapturedStderr();

        std::string used = c.expected;
        if (used == kOwnBeside) {
            used.clear();
            for (const auto& entry : std::filesystem::directory_iterator(temp)) {
                // Two guards have run by now, but they must have made one folder between them.
                if (!earlierEntries.contains(entry.path().string())) {
                    EXPECT_TRUE(used.empty()) << "a second new folder: " << entry.path();
                    used = entry.path().string();
                }
            }
            ASSERT_TRUE(used.starts_with(fallback + "-")) << used;
        }
        EXPECT_TRUE(Exists(used + "/ondrix.socket"));
        EXPECT_TRUE(Exists(used + "/ondrix.lock"));
        EXPECT_EQ(ModeOf(used), 0700u);
        EXPECT_EQ(OwnerOf(used), geteuid());
        if (c.untouched.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_TRUE(std::filesystem::is_empty(c.untouched));
            // Each start says so, and both name the same folder.
            const std::string line =
                fallback + " is not a private folder of this user; using " + used + "\n";
            // The line is expected twice, once from each TryLock.
            EXPECT_EQ(said, line + line);
        }
    }
    // The variable belongs to the whole process and would otherwise lead later tests to a folder
    // that is gone.
    unsetenv("TMPDIR");
}

// The running instance is there by its lock but does not answer: asking ends all the same.
TEST_F(SingleInstanceGuardTest, AskingGivesUpWhenNobodyAnswers) {
    const QString socketPath = Q(runtime_ + "/ondrix.socket");
    const struct {
        const char* label;
        std::function<void()> prepare;
    } kCases[] = {
        {"no socket", [] {}},
        {"socket left behind",
         [&] {
             // A plain socket is used because closing a QLocalServer removes its file. Here bind
             // creates the file and close leaves it, so a connection attempt is refused.
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, socketPath.toLocal8Bit().constData(),
                          sizeof(address.sun_path) - 1);
             bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
             close(fd);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // Clears the socket file left by the case before, as the first case relies on there being
        // none.
        QLocalServer::removeServer(socketPath);
        QLockFile running(Q(runtime_ + "/ondrix.lock"));
        // The test holds the lock itself and so stands for a running instance that has no server.
        ASSERT_TRUE(running.tryLock(0));
        c.prepare();

        SingleInstanceGuard guard(kQuickRetries);
        ASSERT_FALSE(guard.TryLock());
        QSignalSpy done(&guard, &SingleInstanceGuard::Done);
        guard.AskPrimaryToShow();
        // wait() counts just signals that arrive while it waits, so Done has to come later from
        // the event loop and not from within AskPrimaryToShow.
        EXPECT_TRUE(done.wait(kWaitMs));
        WaitPastARetry();
        // A retry still pending after giving up would report Done a second time.
        EXPECT_EQ(done.count(), 1);
    }
}

// A running instance that has the lock but drops the connection (it is still starting, or it
// is going away) is asked again, up to the last attempt and no further.
TEST_F(SingleInstanceGuardTest, AsksAgainAfterADroppedConnection) {
    const struct {
        const char* label;
        int dropped;  // connections the running instance drops before it answers
        int expectedConnections;
        int expectedShown;
    } kCases[] = {
        {"answered on the last attempt", kQuickRetries.attempts - 1, kQuickRetries.attempts, 1},
        {"given up after the last attempt", kQuickRetries.attempts, kQuickRetries.attempts, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        QLockFile running(Q(runtime_ + "/ondrix.lock"));
        ASSERT_TRUE(running.tryLock(0));
        QLocalServer server;
        ASSERT_TRUE(server.listen(Q(runtime_ + "/ondrix.socket")));
        int connections = 0;
        int shown = 0;
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            QLocalSocket* peer = server.nextPendingConnection();
            // Counts first and compares then: with two to drop, connections 1 and 2 are aborted
            // and the third goes on to be answered.
            if (++connections <= c.dropped) {
                peer->abort();
                return;
            }
            QObject::connect(peer, &QLocalSocket::readyRead, [&, peer] {
                // A request may arrive in pieces, so nothing is read before its line end is there.
                if (peer->canReadLine() && peer->readLine() == "show\n") {
                    ++shown;
                    // This answer tells the asking guard that it was heard; without it the guard
                    // would run into its answer timeout.
                    peer->write("shown\n");
                }
            });
        });

        SingleInstanceGuard guard(kQuickRetries);
        ASSERT_FALSE(guard.TryLock());
        QSignalSpy done(&guard, &SingleInstanceGuard::Done);
        guard.AskPrimaryToShow();
        EXPECT_TRUE(done.wait(kWaitMs));
        WaitPastARetry();
        EXPECT_EQ(connections, c.expectedConnections);
        EXPECT_EQ(shown, c.expectedShown);
        EXPECT_EQ(done.count(), 1);
    }
}

TEST_F(SingleInstanceGuardTest, AskingGivesUpWhenTheRunningOneStaysSilent) {
    QLockFile running(Q(runtime_ + "/ondrix.lock"));
    ASSERT_TRUE(running.tryLock(0));
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(Q(runtime_ + "/ondrix.socket")));
    QByteArray received;
    QObject::connect(&silent, &QLocalServer::newConnection, [&] {
        QLocalSocket* peer = silent.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead,
                         [&, peer] { received += peer->readAll(); });
    });

    SingleInstanceTiming timing = kQuickRetries;
    // Shortened so that the silence is noticed quickly; the server accepts the connection and
    // reads but never writes.
    timing.answerTimeout = 100ms;
    SingleInstanceGuard guard(timing);
    ASSERT_FALSE(guard.TryLock());
    QSignalSpy done(&guard, &SingleInstanceGuard::Done);
    guard.AskPrimaryToShow();
    EXPECT_TRUE(done.wait(kWaitMs));
    // The request was delivered once; asking again would only show the window twice.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, kWaitMs));
    WaitPastARetry();
    // The bytes of all connections are gathered in one buffer, so a repeated request would read
    // "show\nshow\n".
    EXPECT_EQ(received, "show\n");
}

// Whatever a peer sends, the running instance takes from it only an absolute path of bounded
// length, and answers nothing else.
TEST_F(SingleInstanceGuardTest, AnOpenRequestNamesOneAbsolutePath) {
    // The slash and PATH_MAX - 1 letters make exactly PATH_MAX bytes, the longest path accepted.
    // The refused case further down has one byte more.
    const QByteArray longest = '/' + QByteArray(PATH_MAX - 1, 'a');
    const struct {
        const char* label;
        QByteArray request;
        QString opened;  // empty: refused
    } kCases[] = {
        {"an absolute path", "open /music/SONG.WAV\n", QStringLiteral("/music/SONG.WAV")},
        {"an encoded line end", "open /a%0Ab.wav\n", QStringLiteral("/a\nb.wav")},
        {"the longest path, every byte encoded",
         "open " + longest.toPercentEncoding("/", "a") + '\n', QString::fromLatin1(longest)},
        {"a relative path", "open SONG.WAV\n", {}},
        {"no path", "open \n", {}},
        {"a zero byte", "open /a%00b.wav\n", {}},
        {"longer than a path can be", "open /" + QByteArray(PATH_MAX, 'a') + '\n', {}},
        {"a line longer than any request", "open /" + QByteArray(4 * PATH_MAX, 'a') + '\n', {}},
        {"another word", "run /bin/sh\n", {}},
    };
    SingleInstanceGuard primary;
    ASSERT_TRUE(primary.TryLock());
    primary.Listen();
    QSignalSpy shown(&primary, &SingleInstanceGuard::ShowRequested);
    QSignalSpy opened(&primary, &SingleInstanceGuard::OpenRequested);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        shown.clear();
        opened.clear();
        QLocalSocket peer;
        peer.connectToServer(Q(runtime_ + "/ondrix.socket"));
        // The primary lives in this same thread, but the connection needs no turn of its event
        // loop: the system queues it on the listening socket.
        ASSERT_TRUE(peer.waitForConnected(kWaitMs));
        // The show behind it tells when the request has been read.
        peer.write(c.request + "show\n");
        QByteArray answers;
        // Connecting after the write misses nothing, because the primary cannot answer before the
        // event loop runs below.
        QObject::connect(&peer, &QLocalSocket::readyRead, [&] { answers += peer.readAll(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, kWaitMs));
        // An accepted open is answered like a show, so two answers are due. A refused one gets no
        // answer but must leave the connection usable for the show behind it.
        const QByteArray expected = c.opened.isEmpty() ? "shown\n" : "shown\nshown\n";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers == expected; }, kWaitMs))
            << answers.toStdString();
        if (c.opened.isEmpty()) {
            EXPECT_EQ(opened.count(), 0);
        } else {
            ASSERT_EQ(opened.count(), 1);
            EXPECT_EQ(opened.at(0).at(0).toString(), c.opened);
        }
    }
}

TEST_F(SingleInstanceGuardTest, OnlyAShowRequestShows) {
    SingleInstanceGuard primary;
    ASSERT_TRUE(primary.TryLock());
    primary.Listen();
    QSignalSpy shown(&primary, &SingleInstanceGuard::ShowRequested);

    QLocalSocket stranger;
    stranger.connectToServer(Q(runtime_ + "/ondrix.socket"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::ConnectedState; }, kWaitMs));
    // A complete line with an unknown word comes first, then 4 * PATH_MAX bytes without a line
    // end, which the primary must not go on collecting.
    stranger.write("hide\n" + QByteArray(4 * PATH_MAX, 'x'));
    // A peer that floods without line ends is cut off.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stranger.state() == QLocalSocket::UnconnectedState; },
                                kWaitMs));
    EXPECT_EQ(shown.count(), 0);

    SingleInstanceGuard second;
    ASSERT_FALSE(second.TryLock());
    QSignalSpy done(&second, &SingleInstanceGuard::Done);
    // Cutting off the stranger must not harm the service: a proper request afterwards still gets
    // through and is the one show counted.
    second.AskPrimaryToShow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }, kWaitMs));
    EXPECT_EQ(shown.count(), 1);
}

}  // namespace
