/*
 * Drives whole batches for the tests by stepping the engine until it is idle and no encoder runs,
 * either from the timer or in a tight loop. Converted output is judged by decoding it and counting
 * frames.
 */
#include "RealBatchTest.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include "Mp3Decoder.h"
#include "WavWriter.h"

namespace {

constexpr int kBatchTimeoutMs = 120000;
constexpr int kMp3FrameSamples = 1152;

}  // namespace

RealBatchTest::RealBatchTest() {
    QObject::connect(&tick_, &QTimer::timeout, [this] { engine_.BatchStep(); });
    tick_.setInterval(100);
}

std::string RealBatchTest::AddWav(const std::string& name, int milliseconds) {
    const std::string path = dir_.File(name);
    WriteWav(path, {.sampleRate = kSampleRate, .channels = 2, .milliseconds = milliseconds});
    return path;
}

void RealBatchTest::RunBatch(const std::string& input) {
    engine_.BeginBatch(input);
    tick_.start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return BatchDone(); }, kBatchTimeoutMs));
    tick_.stop();
}

void RealBatchTest::RunBatchFast(const std::string& input) {
    engine_.BeginBatch(input);
    const QDeadlineTimer deadline(kBatchTimeoutMs);
    while (!BatchDone() && !deadline.hasExpired()) {
        engine_.BatchStep();
        // No event loop runs here, so queued Qt events are handled by hand between steps.
        QCoreApplication::processEvents();
        if (launcher_.EncoderRunning()) {
            usleep(500);
        }
    }
    ASSERT_TRUE(BatchDone());
}

void RealBatchTest::ExpectValidMp3(const std::string& path, int milliseconds) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Exists(path));
    // Widened before multiplying, as 44100 * 120000 would overflow an int. For 400 ms this gives
    // 17640 frames, accepted within 1152 either way.
    const long expected = static_cast<long>(kSampleRate) * milliseconds / 1000;
    EXPECT_NEAR(DecodedStereoFrames(path, scratch_.File("decoded.wav")), expected,
                kMp3FrameSamples);
}
