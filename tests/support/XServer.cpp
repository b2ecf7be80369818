#include "XServer.h"

#include <cstdio>

namespace {

constexpr int kStartMs = 20000;
const QByteArray kReady = QByteArrayLiteral("window manager ready");

// Reads one line that `process` writes on its output, or nothing when it ends first.
QByteArray ReadLine(QProcess& process) {
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(kStartMs)) {
            return {};
        }
    }
    return process.readLine().trimmed();
}

void Stop(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        process.waitForFinished(kStartMs);
    }
}

}  // namespace

XServer::XServer(WindowManager windowManager, QSize screen) {
    running_ =
        StartServer(screen) && (windowManager == WindowManager::None || StartWindowManager());
}

XServer::~XServer() {
    Stop(windowManager_);
    // A server that ended by itself is the likeliest cause of the test's failure: say so.
    if (running_ && (server_.state() == QProcess::NotRunning || server_.waitForFinished(0))) {
        std::fprintf(stderr, "The X server on %s ended by itself with %d: %s\n",
                     qPrintable(display_), server_.exitCode(), messages_.readAll().constData());
    }
    Stop(server_);
}

QProcessEnvironment XServer::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("DISPLAY"), display_);
    return environment;
}

// The server picks a free display itself and writes its number once it takes connections. It
// never resets: a server resets whenever its last client leaves and turns away a client that
// connects meanwhile, so a test's probe that came and went could cost the program its start.
bool XServer::StartServer(QSize screen) {
    if (messages_.open()) {
        server_.setStandardErrorFile(messages_.fileName());
    }
    server_.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    const QByteArray number = ReadLine(server_);
    if (number.isEmpty()) {
        return false;
    }
    display_ = u':' + QString::fromLatin1(number);
    return true;
}

// A window mapped while the window manager is still starting may never be managed; openbox runs
// its start-up command only once it manages the screen.
bool XServer::StartWindowManager() {
    windowManager_.setProcessEnvironment(Environment());
    windowManager_.setStandardErrorFile(QProcess::nullDevice());
    windowManager_.start(QStringLiteral("openbox"),
                         {QStringLiteral("--startup"), "echo " + QString::fromLatin1(kReady)});
    // Its own messages, such as a missing menu file, come on the same output.
    for (QByteArray line = ReadLine(windowManager_); !line.isEmpty();
         line = ReadLine(windowManager_)) {
        if (line == kReady) {
            return true;
        }
    }
    return false;
}
