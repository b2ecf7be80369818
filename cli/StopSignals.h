#pragma once
// Turns SIGINT and SIGTERM into a Qt signal on the event loop: the handler only writes the
// signal's number into a pipe, whose reading end the loop watches. What a stop does is left to
// whoever listens.

#include <QObject>

class QSocketNotifier;

class StopSignals : public QObject {
    Q_OBJECT

  public:
    explicit StopSignals(QObject* parent = nullptr);
    // The signals are the system's defaults again.
    ~StopSignals() override;

    // The first signal that arrived; 0 before any.
    int Received() const { return received_; }

  signals:
    void Arrived(int signal);

  private:
    void Read();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};
