#include "SingleInstanceGuard.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <cstdio>

#include "LocalFileName.h"

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "shown\n";
// "open " and the path's bytes, percent-encoded so that a line end in a file name cannot end the
// line. Older instances ignore the line, so a start without a file only ever says "show".
constexpr char kOpenRequest[] = "open ";
constexpr qint64 kMaxPath = PATH_MAX;
constexpr qint64 kMaxLine = sizeof(kOpenRequest) + 3 * kMaxPath + 1;

QByteArray OpenRequest(const QString& path) {
    return kOpenRequest + QByteArray::fromStdString(ToLocalFileName(path)).toPercentEncoding() +
           '\n';
}

// The path of an open request; empty for a request that names no absolute path of bounded
// length, which is then taken for no request at all.
QString RequestedPath(const QByteArray& line) {
    if (!line.startsWith(kOpenRequest) || !line.endsWith('\n')) {
        return {};
    }
    const QByteArray encoded = line.mid(qsizetype(sizeof(kOpenRequest)) - 1).chopped(1);
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded);
    if (bytes.size() > kMaxPath || bytes.contains('\0') || !bytes.startsWith('/')) {
        return {};
    }
    return FromLocalFileName(bytes.toStdString());
}

// Opened without following links and checked on the open folder itself, so a link or a folder
// that someone else planted under the expected name is never used.
bool IsOwnFolder(const QString& path, mode_t mode = 0) {
    if (!QDir::isAbsolutePath(path)) {
        return false;
    }
    const int fd =
        open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    const bool own = fstat(fd, &info) == 0 && info.st_uid == geteuid() &&
                     (mode == 0 || (info.st_mode & 07777) == mode);
    close(fd);
    return own;
}

// A folder made just now is ours, whatever the umask left of its mode.
void MakePrivate(const QByteArray& path) {
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        fchmod(fd, 0700);
        close(fd);
    }
}

// Where others can make names, a folder counts only when it is ours and closed to everyone else.
bool IsPrivateFolder(const QString& path) {
    return IsOwnFolder(path, 0700);
}

// A private folder made by an earlier start in the same place, so that starts still find each
// other; the first by name, which every start picks alike. Otherwise a new one.
QString OwnFolderBeside(const QString& prefix) {
    const QDir parent = QFileInfo(prefix).dir();
    const QString pattern = QFileInfo(prefix).fileName() + QStringLiteral("??????");
    for (const QString& name :
         parent.entryList({pattern}, QDir::Dirs | QDir::Hidden | QDir::System, QDir::Name)) {
        if (IsPrivateFolder(parent.filePath(name))) {
            return parent.filePath(name);
        }
    }
    QByteArray made = QFile::encodeName(prefix) + "XXXXXX";
    if (mkdtemp(made.data()) == nullptr) {
        return {};
    }
    MakePrivate(made);
    return QFile::decodeName(made);
}

// The runtime folder is this user's by definition; without one, a folder of ours in the shared
// temporary folder, whose name includes the user id so that users never meet. Another user may
// have made that name first, or left it open: then a folder of ours beside it.
QString PrivateFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsOwnFolder(runtime)) {
        return runtime;
    }
    const QString shared = QDir::tempPath() + QStringLiteral("/ondrix-%1").arg(geteuid());
    if (mkdir(QFile::encodeName(shared).constData(), 0700) == 0) {
        MakePrivate(QFile::encodeName(shared));
    }
    if (IsPrivateFolder(shared)) {
        return shared;
    }
    const QString own = OwnFolderBeside(shared + u'-');
    if (!own.isEmpty() && IsPrivateFolder(own)) {
        std::fprintf(stderr, "%s\n",
                     SingleInstanceGuard::tr("%1 is not a private folder of this user; using %2")
                         .arg(shared, own)
                         .toLocal8Bit()
                         .constData());
        return own;
    }
    return {};
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(SingleInstanceTiming timing, QObject* parent)
    : QObject(parent), timing_(timing) {
    retryTimer_.setSingleShot(true);
    answerTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &SingleInstanceGuard::Attempt);
    // The request already waits in the running instance's queue: asking again would not help.
    connect(&answerTimer_, &QTimer::timeout, this, &SingleInstanceGuard::Finish);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::AcceptRequests);
}

SingleInstanceGuard::~SingleInstanceGuard() {
    Release();
}

void SingleInstanceGuard::Release() {
    // The socket goes before the lock, so the next instance never removes a socket in use.
    server_.close();
    lock_.reset();
}

bool SingleInstanceGuard::TryLock(const QString& display) {
    folder_ = PrivateFolder();
    display_ = display;
    if (folder_.isEmpty()) {
        return true;
    }
    lock_ = std::make_unique<QLockFile>(FilePath(".lock"));
    // The lock is held for the whole run, so its age says nothing. QLockFile still takes over a
    // lock whose process has gone, which is what a crashed instance leaves behind.
    lock_->setStaleLockTime(0);
    // Only a live holder is another instance; a lock that cannot be made leaves us unguarded.
    return lock_->tryLock(0) || lock_->error() != QLockFile::LockFailedError;
}

// The runtime folder is shared by all displays of the user, so the display is in the name.
QString SingleInstanceGuard::FilePath(const char* suffix) const {
    const QString display = display_.isEmpty() ? QString() : u'-' + display_;
    return folder_ + QStringLiteral("/ondrix") + display + QLatin1String(suffix);
}

QString SingleInstanceGuard::SocketPath() const {
    return FilePath(".socket");
}

void SingleInstanceGuard::Listen() {
    if (lock_ == nullptr || !lock_->isLocked()) {
        return;
    }
    // Only the holder of the lock listens, so a socket file found now was left by an instance
    // that died; listen() would fail on it. Removing it any earlier could cut off a live one.
    QLocalServer::removeServer(SocketPath());
    // The private folder already keeps others out; the socket's own mode covers a runtime
    // folder that others can enter.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // Should listening fail, later starts give up after their retries and end quietly.
    server_.listen(SocketPath());
}

void SingleInstanceGuard::AcceptRequests() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequests(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        ReadRequests(socket);
    }
}

void SingleInstanceGuard::ReadRequests(QLocalSocket* socket) {
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxLine);
        const QString path = RequestedPath(line);
        if (line != kShowRequest && path.isEmpty()) {
            continue;
        }
        // Answered first: the window may ask the user something before it returns, and the
        // later start need not wait for that.
        socket->write(kShownAnswer);
        if (path.isEmpty()) {
            emit ShowRequested();
        } else {
            emit OpenRequested(path);
        }
    }
    // A peer that never ends its line gets no buffer to fill.
    if (socket->bytesAvailable() > kMaxLine) {
        socket->abort();
    }
}

void SingleInstanceGuard::AskPrimaryToShow() {
    Ask(kShowRequest);
}

void SingleInstanceGuard::AskPrimaryToOpen(const QString& path) {
    Ask(OpenRequest(path));
}

void SingleInstanceGuard::Ask(const QByteArray& request) {
    request_ = request;
    attempts_ = 0;
    finished_ = false;
    if (folder_.isEmpty()) {
        QTimer::singleShot(0, this, &SingleInstanceGuard::Finish);
        return;
    }
    Attempt();
}

void SingleInstanceGuard::Attempt() {
    const int attempt = ++attempts_;
    client_ = new QLocalSocket(this);
    connect(client_, &QLocalSocket::connected, this, &SingleInstanceGuard::SendRequest);
    connect(client_, &QLocalSocket::readyRead, this, &SingleInstanceGuard::ReadAnswer);
    // Queued, since connectToServer() may report a failure before it returns. A running
    // instance that has taken the lock but not yet listens is reached on a later attempt.
    const auto retry = [this, attempt] { RetryOrGiveUp(attempt); };
    connect(client_, &QLocalSocket::errorOccurred, this, retry, Qt::QueuedConnection);
    connect(client_, &QLocalSocket::disconnected, this, retry, Qt::QueuedConnection);
    client_->connectToServer(SocketPath());
}

void SingleInstanceGuard::SendRequest() {
    client_->write(request_);
    answerTimer_.start(timing_.answerTimeout);
}

void SingleInstanceGuard::ReadAnswer() {
    if (client_->canReadLine() && client_->readLine(kMaxLine) == kShownAnswer) {
        Finish();
    }
}

void SingleInstanceGuard::RetryOrGiveUp(int attempt) {
    // A late report of an attempt that was already dropped.
    if (finished_ || attempt != attempts_ || client_ == nullptr) {
        return;
    }
    DropClient();
    if (attempts_ >= timing_.attempts) {
        Finish();
        return;
    }
    retryTimer_.start(timing_.retryInterval);
}

void SingleInstanceGuard::DropClient() {
    answerTimer_.stop();
    if (client_ != nullptr) {
        client_->disconnect(this);
        client_->abort();
        client_->deleteLater();
        client_ = nullptr;
    }
}

void SingleInstanceGuard::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    retryTimer_.stop();
    DropClient();
    emit Done();
}
