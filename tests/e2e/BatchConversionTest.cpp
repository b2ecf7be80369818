// The engine on the real launcher and the real encoder, ticked every 100 ms as in the program.
#include <gtest/gtest.h>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "BatchEngine.h"
#include "ProcessLauncher.h"
#include "Scripts.h"
#include "TempDir.h"
#include "TestBatchHost.h"
#include "WavWriter.h"

namespace {

constexpr int kBatchTimeoutMs = 60000;
constexpr int kToneMs = 400;
constexpr int kSampleRate = 44100;
constexpr int kMp3FrameSamples = 1152;

// The number of sample frames an MP3 decodes to, through the real decoder.
long DecodedFrames(const std::string& mp3, const TempDir& scratch) {
    const std::string decoded = scratch.File("decoded.wav");
    if (QProcess::execute("mpg123", {"-q", "-w", QString::fromStdString(decoded),
                                     QString::fromStdString(mp3)}) != 0) {
        return -1;
    }
    const long frames = static_cast<long>(ReadFile(decoded).size() - 44) / 4;
    std::remove(decoded.c_str());
    return frames;
}

class BatchConversionTest : public testing::Test {
  protected:
    BatchConversionTest() {
        QObject::connect(&tick_, &QTimer::timeout, [this] { engine_.BatchStep(); });
        tick_.start(100);
    }
    std::string AddWav(const std::string& name) {
        const std::string path = dir_.File(name);
        WriteWav(path, {.sampleRate = kSampleRate, .channels = 2, .milliseconds = kToneMs});
        return path;
    }
    void RunBatch(const std::string& input) {
        engine_.BeginBatch(input);
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !engine_.State().Converting && !launcher_.EncoderRunning(); },
            kBatchTimeoutMs));
    }
    void ExpectValidMp3(const std::string& path) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(Exists(path));
        const long expected = kSampleRate * kToneMs / 1000;
        EXPECT_NEAR(DecodedFrames(path, scratch_), expected, kMp3FrameSamples);
    }

    TempDir dir_;
    TempDir scratch_;
    LfnServices services_;
    ProcessLauncher launcher_;
    TestBatchHost host_;
    BatchEngine engine_{services_, launcher_, host_};
    QTimer tick_;
};

TEST_F(BatchConversionTest, OneFileBecomesMp3AndSourceStays) {
    const std::string source = AddWav("SONG.WAV");
    RunBatch(source);
    ExpectValidMp3(dir_.File("SONG.mp3"));
    EXPECT_TRUE(Exists(source));
    EXPECT_FALSE(Exists(dir_.File("SONG.WAV.mp3")));
}

TEST_F(BatchConversionTest, FolderBatchWithOddNamesReplacesOriginals) {
    const std::vector<std::string> names = {"a b.wav", "it's \"quoted\".WAV", "-dash.wav",
                                            "Mötley Crüe.wav", "new\nline.wav"};
    for (const std::string& name : names) {
        AddWav(name);
    }
    dir_.Write("notes.txt", "not audio");
    host_.replaceOriginal = true;
    RunBatch(dir_.File("*.WAV"));
    for (const std::string& name : names) {
        ExpectValidMp3(dir_.File(name.substr(0, name.size() - 3) + "mp3"));
        EXPECT_FALSE(Exists(dir_.File(name))) << name;
    }
    EXPECT_TRUE(Exists(dir_.File("notes.txt")));
    EXPECT_TRUE(host_.eraseFailures.empty());
}

TEST_F(BatchConversionTest, ExistingMp3IsNeverOverwritten) {
    const std::string source = AddWav("SONG.WAV");
    const std::string existing = dir_.Write("SONG.mp3", "an older, precious mp3");
    host_.replaceOriginal = true;
    RunBatch(source);
    EXPECT_EQ(ReadFile(existing), "an older, precious mp3");
    EXPECT_TRUE(Exists(source));
    ExpectValidMp3(dir_.File("SONG.WAV.mp3"));
}

TEST_F(BatchConversionTest, FailingEncoderDeletesNoSource) {
    const struct {
        const char* label;
        std::string location;
    } kEncoders[] = {
        {"missing program", dir_.File("no such lame")},
        {"writes half a file, exits 1",
         WriteScript(scratch_.File("half"),
                     "head -c 1000 \"$(eval echo \\${$(($#-1))})\" > "
                     "\"$(eval echo \\${$#})\"; exit 1")},
    };
    host_.replaceOriginal = true;
    for (const auto& encoder : kEncoders) {
        SCOPED_TRACE(encoder.label);
        const std::string source = AddWav("SONG.WAV");
        host_.command = CommandLine::Command(encoder.location, " -m s");
        RunBatch(source);
        EXPECT_TRUE(Exists(source));
        EXPECT_FALSE(Exists(dir_.File("SONG.mp3")));
    }
    EXPECT_EQ(ReadFile(dir_.File("SONG.WAV.mp3")).size(), 1000u);
}

}  // namespace
