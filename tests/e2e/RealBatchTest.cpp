#include "RealBatchTest.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <cstdio>

#include "WavWriter.h"

namespace {

constexpr int kBatchTimeoutMs = 120000;
constexpr int kMp3FrameSamples = 1152;
constexpr int kWavHeaderBytes = 44;
constexpr int kBytesPerStereoFrame = 4;

// The number of sample frames an MP3 decodes to, through the real decoder.
long DecodedFrames(const std::string& mp3, const TempDir& scratch) {
    const std::string decoded = scratch.File("decoded.wav");
    if (QProcess::execute("mpg123", {"-q", "-w", QString::fromStdString(decoded),
                                     QString::fromStdString(mp3)}) != 0) {
        return -1;
    }
    const long bytes = static_cast<long>(ReadFile(decoded).size()) - kWavHeaderBytes;
    std::remove(decoded.c_str());
    return bytes / kBytesPerStereoFrame;
}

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
    const long expected = static_cast<long>(kSampleRate) * milliseconds / 1000;
    EXPECT_NEAR(DecodedFrames(path, scratch_), expected, kMp3FrameSamples);
}
