#pragma once
// Keeps one running instance per user and display: owns the lock file and the local socket
// through which a later start asks the running instance to show its window. Showing it is left
// to the window, naming the display to DisplayName.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QLocalSocket;

class SingleInstanceGuard : public QObject {
    Q_OBJECT

  public:
    explicit SingleInstanceGuard(QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    // Takes the lock of this user on `display` and listens; false when another instance of this
    // user runs there. Non-blocking. Also true, without a guard, when no private folder can be
    // had: a second window is a smaller harm than a program that never starts.
    bool TryBecomePrimary(const QString& display = QString());
    // Secondary only: asks the running instance to show itself, asynchronously; emits Done()
    // once the request was delivered or given up (after a bounded number of retries).
    void AskPrimaryToShow();

  signals:
    void ShowRequested();  // primary: a second start asked to show the window
    void Done();           // secondary: finished asking; the caller then exits with status 0

  private:
    QString FilePath(const char* suffix) const;
    QString SocketPath() const;
    void Listen();
    void AcceptRequests();
    void ReadRequests(QLocalSocket* socket);
    void Attempt();
    void SendRequest();
    void ReadAnswer();
    void RetryOrGiveUp(int attempt);
    void DropClient();
    void Finish();

    QString folder_;
    QString display_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    QLocalSocket* client_ = nullptr;
    int attempts_ = 0;
    bool finished_ = false;
    QTimer retryTimer_;
    QTimer answerTimer_;
};
