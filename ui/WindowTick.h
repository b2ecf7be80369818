#pragma once
// The window's 100 ms tick. While nothing but the marquee needs it, the ticks come from a thread
// of their own that only moves the marquee, so that the idle window's thread sleeps; the first
// event for the window's thread takes them back before it is handled. What a tick does is the
// caller's.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class WindowTick : public QObject {
  public:
    struct Calls {
        // A whole tick, on the window's thread.
        std::function<void()> tick;
        // Asked after each whole tick: whether the ticks until the next event may go on alone.
        std::function<bool()> mayGoAlone;
        // A tick on the thread: it may touch only what the window's thread leaves alone until
        // its next event.
        std::function<void()> tickAlone;
        // Back on the window's thread, before the event that took the ticks back is handled.
        std::function<void()> takenBack;
    };

    WindowTick(QObject* parent, std::chrono::milliseconds interval, Calls calls);
    ~WindowTick() override;
    WindowTick(const WindowTick&) = delete;
    WindowTick& operator=(const WindowTick&) = delete;

    void Start();
    // No tick comes after this, on either thread.
    void Stop();
    bool Alone() const { return alone_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TimedOut();
    void GoAlone();
    void TakeBack();
    void RunAlone();

    const std::chrono::milliseconds interval_;
    Calls calls_;
    QTimer* timer_;
    // As the window's thread sees it; the thread's own view is `ticking_`.
    bool alone_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by `mutex_`.
    bool ticking_ = false;
    bool quit_ = false;
    std::chrono::steady_clock::time_point next_;
    std::thread thread_;
};
