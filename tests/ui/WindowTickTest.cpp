// The window's tick handed to a thread of its own while nothing but the marquee needs it: the
// window's thread then gets no tick at all, and the first event for it takes the ticks back
// before it is handled.
#include "WindowTick.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto kInterval = 20ms;
constexpr auto kWait = 10s;
constexpr int kAloneTicks = 3;

// Records what each side of the tick did, and when the event after them was handled.
class Recorder : public QObject {
  public:
    WindowTick::Calls Calls() {
        return {.tick = [this] { ++whole; },
                .mayGoAlone = [this] { return mayGoAlone; },
                .tickAlone =
                    [this] {
                        aloneThread = std::this_thread::get_id();
                        if (++alone == kAloneTicks) {
                            aloneTicksDone.set_value();
                        }
                    },
                .takenBack =
                    [this] {
                        ++takenBack;
                        aloneAtTakeBack = alone;
                    }};
    }

    bool mayGoAlone = true;
    int whole = 0;
    std::atomic<int> alone = 0;
    std::thread::id aloneThread;
    std::promise<void> aloneTicksDone;
    int takenBack = 0;
    int aloneAtTakeBack = -1;
    // How often the ticks had been taken back when the event reached its receiver.
    int takenBackWhenHandled = -1;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            takenBackWhenHandled = takenBack;
            return true;
        }
        return QObject::event(event);
    }
};

QTimer* Timer(WindowTick& ticks) {
    return ticks.findChild<QTimer*>(QStringLiteral("TickTimer"));
}

TEST(WindowTickTest, AloneUntilAnEventThenBackOnTheTimerBeforeTheEventIsHandled) {
    Recorder recorder;
    WindowTick ticks(nullptr, kInterval, recorder.Calls());
    ticks.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.whole == 1; }, int(kWait / 1ms)));
    // The window's thread is kept out of the event loop meanwhile, as an idle one would be.
    ASSERT_EQ(recorder.aloneTicksDone.get_future().wait_for(kWait), std::future_status::ready);
    EXPECT_EQ(recorder.whole, 1);
    EXPECT_NE(recorder.aloneThread, std::this_thread::get_id());
    EXPECT_TRUE(ticks.Alone());
    EXPECT_FALSE(Timer(ticks)->isActive());

    QCoreApplication::postEvent(&recorder, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&recorder);
    EXPECT_EQ(recorder.takenBackWhenHandled, 1);
    EXPECT_FALSE(ticks.Alone());
    EXPECT_TRUE(Timer(ticks)->isActive());
    const int aloneAtTakeBack = recorder.aloneAtTakeBack;
    EXPECT_GE(aloneAtTakeBack, kAloneTicks);

    // No tick alone comes between the taking back and the next whole tick.
    recorder.mayGoAlone = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.whole == 3; }, int(kWait / 1ms)));
    EXPECT_EQ(recorder.alone, aloneAtTakeBack);
    EXPECT_EQ(Timer(ticks)->intervalAsDuration(), kInterval);
}

TEST(WindowTickTest, StoppedWhileAloneItTakesTheTicksBackAndLeavesNoTimer) {
    Recorder recorder;
    WindowTick ticks(nullptr, kInterval, recorder.Calls());
    ticks.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.Alone(); }, int(kWait / 1ms)));
    ASSERT_EQ(recorder.aloneTicksDone.get_future().wait_for(kWait), std::future_status::ready);
    ticks.Stop();
    EXPECT_EQ(recorder.takenBack, 1);
    EXPECT_FALSE(ticks.Alone());
    EXPECT_FALSE(Timer(ticks)->isActive());
}

}  // namespace
