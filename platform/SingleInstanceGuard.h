#pragma once
// Keeps one running instance per user and display: owns the lock file and the local socket
// through which a later start asks the running instance to show its window, and to open a file
// with it. Showing the window and opening the file are left to the window, naming the display to
// DisplayName.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>

class QLocalSocket;

// How long a later start keeps asking a running instance before it gives up.
struct SingleInstanceTiming {
    int attempts = 20;  // connection attempts while the running instance is not yet listening
    std::chrono::milliseconds retryInterval{100};
    std::chrono::milliseconds answerTimeout{5000};  // for the answer to a delivered request
};

class SingleInstanceGuard : public QObject {
    Q_OBJECT

  public:
    explicit SingleInstanceGuard(SingleInstanceTiming timing = {}, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // Takes the lock of this user on `display`; false when another instance of this user runs
    // there. Non-blocking, and needs no application object, so the caller can choose one after
    // the answer. Also true, without a guard, when no private folder can be had: a second window
    // is a smaller harm than a program that never starts. A shared folder that is not private
    // to this user is never used; the guard then says on standard error which one it uses.
    bool TryLock(const QString& display = QString());
    // After a successful TryLock, once an application object exists: listens for later starts.
    void Listen();
    // Secondary only: asks the running instance to show itself, asynchronously; emits Done()
    // once the request was delivered or given up (after a bounded number of retries).
    void AskPrimaryToShow();
    // The same, and the running instance is to take the absolute `path` as its input.
    void AskPrimaryToOpen(const QString& path);
    // Lets go of the socket and the lock, as the guard's end does, for a process that ends
    // without destroying it.
    void Release();

  signals:
    void ShowRequested();  // primary: a second start asked to show the window
    // primary: a second start asked to show the window and open `path`, an absolute path
    void OpenRequested(const QString& path);
    void Done();  // secondary: finished asking; the caller then exits with status 0

  private:
    QString FilePath(const char* suffix) const;
    QString SocketPath() const;
    void AcceptRequests();
    void ReadRequests(QLocalSocket* socket);
    void Ask(const QByteArray& request);
    void Attempt();
    void SendRequest();
    void ReadAnswer();
    void RetryOrGiveUp(int attempt);
    void DropClient();
    void Finish();

    SingleInstanceTiming timing_;
    QString folder_;
    QString display_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    QLocalSocket* client_ = nullptr;
    QByteArray request_;
    int attempts_ = 0;
    bool finished_ = false;
    QTimer retryTimer_;
    QTimer answerTimer_;
};
