#include "WindowTick.h"

#include <QCoreApplication>
#include <algorithm>
#include <system_error>

WindowTick::WindowTick(QObject* parent, std::chrono::milliseconds interval, Calls calls)
    : QObject(parent), interval_(interval), calls_(std::move(calls)), timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("TickTimer"));
    // Coarse: the tick may come a few milliseconds early or late, so that the system can wake
    // the program together with others.
    timer_->setTimerType(Qt::CoarseTimer);
    connect(timer_, &QTimer::timeout, this, &WindowTick::TimedOut);
}

WindowTick::~WindowTick() {
    if (alone_) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void WindowTick::Start() {
    timer_->start(interval_);
}

void WindowTick::Stop() {
    if (alone_) {
        TakeBack();
    }
    timer_->stop();
}

bool WindowTick::eventFilter(QObject* /*watched*/, QEvent* /*event*/) {
    // Installed only while the ticks are alone: whatever the event is, the window's thread may
    // look at or paint what the thread moves.
    if (alone_) {
        TakeBack();
    }
    return false;
}

void WindowTick::TimedOut() {
    // A tick taken back comes after what was left of the thread's interval; the next ones keep
    // the whole interval again.
    if (timer_->intervalAsDuration() != interval_) {
        timer_->setInterval(interval_);
    }
    calls_.tick();
    // A tick may close the window, inside a box it opened.
    if (timer_->isActive() && calls_.mayGoAlone()) {
        GoAlone();
    }
}

void WindowTick::GoAlone() {
    timer_->stop();
    alone_ = true;
    QCoreApplication::instance()->installEventFilter(this);
    {
        const std::lock_guard lock(mutex_);
        ticking_ = true;
        next_ = std::chrono::steady_clock::now() + interval_;
    }
    if (thread_.joinable()) {
        wake_.notify_one();
        return;
    }
    try {
        thread_ = std::thread(&WindowTick::RunAlone, this);
    } catch (const std::system_error&) {
        // No thread to be had: the timer goes on ticking.
        TakeBack();
    }
}

void WindowTick::TakeBack() {
    alone_ = false;
    QCoreApplication::instance()->removeEventFilter(this);
    std::chrono::steady_clock::time_point next;
    {
        // Waits for a tick the thread is in the middle of.
        const std::lock_guard lock(mutex_);
        ticking_ = false;
        next = next_;
    }
    calls_.takenBack();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        next - std::chrono::steady_clock::now());
    timer_->start(std::clamp(left, std::chrono::milliseconds(0), interval_));
}

void WindowTick::RunAlone() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!ticking_) {
            wake_.wait(lock);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now < next_) {
            wake_.wait_until(lock, next_);
            continue;
        }
        calls_.tickAlone();
        next_ += interval_;
        // Ticks missed on a busy machine are not made up for, as a timer's are not.
        if (next_ <= now) {
            next_ = now + interval_;
        }
    }
}
