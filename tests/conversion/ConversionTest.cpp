// A whole conversion with no window at all: the real encoder through the real launcher, the
// read-back, the file services and the report, driven by a host and a timer as a front end
// without a display would drive them.
#include "Conversion.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "PrivateBus.h"
#include "RecordingNotifications.h"
#include "TempDir.h"
#include "TestBatchHost.h"
#include "WavWriter.h"

namespace {

// Two minutes for each case, so that a conversion that hangs fails the test instead of blocking
// it.
constexpr int kBatchTimeoutMs = 120000;

TEST(ConversionTest, ConvertsAFolderAndReportsItWithoutAnyWindow) {
    const struct {
        const char* label;
        std::size_t jobs;
    } kCases[] = {
        {"one after another", 1},
        {"two at once", 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        PrivateBus bus;
        ASSERT_TRUE(bus.Running());
        RecordingNotifications notifications(bus, {QStringLiteral("body")});
        const TempDir dir;
        WriteWav(dir.File("a.wav"));
        // The capital extension shows that case is ignored both ways: the pattern *.WAV has to
        // find a.wav as well.
        WriteWav(dir.File("b.WAV"));
        dir.Write("notes.txt", "not audio");
        TestBatchHost host;
        host.replaceOriginal = true;
        Conversion conversion(host, bus.Client());
        conversion.SetJobs(c.jobs);
        QTimer tick;
        // The timer needs an event loop: its ticks arrive while qWaitFor below processes events.
        QObject::connect(&tick, &QTimer::timeout, [&] { conversion.Tick(); });
        tick.start(100);
        conversion.Start(dir.File("*.WAV"));
        // Both conditions are needed: no encoder runs before the first launch either, so that
        // condition alone would end the wait too early.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !host.endedBatches.empty() && !conversion.EncoderRunning(); },
            kBatchTimeoutMs));
        tick.stop();

        EXPECT_EQ(host.endedBatches,
                  (std::vector<std::vector<FinishedFile>>{
                      {{"a.wav", FileResult::Converted}, {"b.WAV", FileResult::Converted}}}));
        EXPECT_EQ(host.launched.size(), 2u);
        std::map<std::string, std::string> left = FolderContents(dir.Path());
        // Reading through operator[] gives an empty string for a missing name, so an output that
        // was not made fails here by its size 0.
        EXPECT_GT(left["a.mp3"].size(), 0u);
        EXPECT_GT(left["b.mp3"].size(), 0u);
        left.erase("a.mp3");
        left.erase("b.mp3");
        // With the outputs taken out, this exact comparison shows that both sources were erased.
        EXPECT_EQ(left, (std::map<std::string, std::string>{{"notes.txt", "not audio"}}));
        ASSERT_TRUE(notifications.WaitForShown(1));
        EXPECT_EQ(notifications.Shown().front().body, QStringLiteral("2 files converted"));
    }
}

}  // namespace
