/*
 * Runs weston as a child process whose socket and log live in a private runtime folder. The
 * constructor picks the backend, starts the process and waits for its socket to appear.
 * Environment serves both the compositor and its clients, so they agree on the folder and socket
 * name. Stop and Continue suspend and resume the process by signal.
 */
#include "Weston.h"

#include <signal.h>

#include <QFileInfo>
#include <QTest>
#include <filesystem>

#include "TempDir.h"

namespace {

// Bounds the wait for the socket as well as the wait for the process to end.
constexpr int kStartMs = 20000;
const QString kSocket = QStringLiteral("wayland-test");

}  // namespace

Weston::Weston(const QString& xDisplay, int scale, QSize output) {
    // The runtime folder named by XDG_RUNTIME_DIR has to be accessible to its owner alone.
    std::filesystem::permissions(runtime_.Path(), std::filesystem::perms::owner_all);
    QProcessEnvironment environment = Environment();
    QStringList backend{QStringLiteral("--backend=headless-backend.so")};
    if (!xDisplay.isEmpty()) {
        // Environment() removes DISPLAY, so it is put back here for the compositor only; clients
        // still see no X server.
        environment.insert(QStringLiteral("DISPLAY"), xDisplay);
        backend = {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman")};
    }
    compositor_.setProcessEnvironment(environment);
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    compositor_.setStandardOutputFile(QString::fromStdString(runtime_.File("weston.log")));
    compositor_.start(QStringLiteral("weston"),
                      backend + QStringList{QStringLiteral("--socket=") + kSocket,
                                            QStringLiteral("--idle-time=0"),
                                            QStringLiteral("--width=%1").arg(output.width()),
                                            QStringLiteral("--height=%1").arg(output.height()),
                                            QStringLiteral("--scale=%1").arg(scale)});
    // The socket takes connections from its making on; they are served once the shell is loaded.
    const QString socket = QString::fromStdString(runtime_.File(kSocket.toStdString()));
    running_ =
        compositor_.waitForStarted() &&
        QTest::qWaitFor(
            [&] {
                // An early exit ends the wait at once instead of using up the 20 seconds. The
                // state is checked again afterwards because this condition also holds for a
                // compositor that has died.
                return QFileInfo::exists(socket) || compositor_.state() == QProcess::NotRunning;
            },
            kStartMs) &&
        compositor_.state() == QProcess::Running;
}

Weston::~Weston() {
    // A process held by SIGSTOP does not act on SIGTERM until it is continued, so without this the
    // wait below would run to its full timeout.
    Continue();
    compositor_.terminate();
    compositor_.waitForFinished(kStartMs);
}

QProcessEnvironment Weston::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this a client could still reach the desktop's own X server.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime_.Path()));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return environment;
}

QString Weston::Log() const {
    return QString::fromStdString(ReadFile(runtime_.File("weston.log")));
}

void Weston::Stop() {
    kill(static_cast<pid_t>(compositor_.processId()), SIGSTOP);
}

void Weston::Continue() {
    kill(static_cast<pid_t>(compositor_.processId()), SIGCONT);
}
