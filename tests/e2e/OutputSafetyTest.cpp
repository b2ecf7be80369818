// What the real encoder does to files that are not what they seem, and what is left of them: an
// output name already taken, a disk that fills at the very end, a source swapped while it is
// encoded, a wrapper whose child writes on after it, bytes that are no sound and a picked name
// that looks like a pattern.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "RealBatchTest.h"
#include "Scripts.h"
#include "TmpfsMount.h"
#include "WavWriter.h"

namespace {

constexpr std::size_t kPage = 4096;

using OutputSafetyTest = RealBatchTest;

std::size_t Pages(std::size_t bytes) {
    return (bytes + kPage - 1) / kPage;
}

std::size_t FileSize(const std::string& path) {
    return static_cast<std::size_t>(std::filesystem::file_size(path));
}

std::string RandomBytes(std::size_t count) {
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

TEST_F(OutputSafetyTest, AnythingAtTheProducedNameStaysAndTheBatchGoesOn) {
    AddWav("1-prev.wav");
    AddWav("2-sym.wav");
    AddWav("3-next.wav");
    const std::string wav1 = ReadFile(dir_.File("1-prev.wav"));
    const std::string wav2 = ReadFile(dir_.File("2-sym.wav"));
    dir_.Write("1-prev.wav.mp3", "an earlier result of the user's");
    const std::string target = scratch_.Write("elsewhere.mp3", "a file elsewhere");
    std::filesystem::create_symlink(target, dir_.File("2-sym.wav.mp3"));
    host_.replaceOriginal = true;
    RunBatch(dir_.File("*.wav"));

    ExpectValidMp3(dir_.File("3-next.mp3"));
    std::map<std::string, std::string> left = FolderContents(dir_.Path());
    left.erase("3-next.mp3");
    EXPECT_EQ(left, (std::map<std::string, std::string>{
                        {"1-prev.wav", wav1},
                        {"1-prev.wav.mp3", "an earlier result of the user's"},
                        {"2-sym.wav", wav2},
                        {"2-sym.wav.mp3", "-> " + target},
                    }));
    EXPECT_EQ(ReadFile(target), "a file elsewhere");
}

TEST_F(OutputSafetyTest, DiskFullAtTheLastFramesKeepsTheCutOutputAndTheSource) {
    // The same encoding beside the test tells how large the whole MP3 is.
    const std::string reference = scratch_.File("reference.wav");
    WriteWav(reference, {.sampleRate = kSampleRate, .channels = 2, .milliseconds = 2000});
    const std::string encode =
        host_.command.Text() + " --quiet " + reference + " " + reference + ".mp3";
    ASSERT_EQ(std::system(encode.c_str()), 0);
    const std::size_t wholeMp3 = FileSize(reference + ".mp3");
    // One page short: the encoder then loses its last frames and still exits 0.
    const std::size_t pages = Pages(FileSize(reference)) + Pages(wholeMp3) - 1;
    TmpfsMount disk(dir_.File("disk"), std::to_string(pages * kPage / 1024) + "k");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    std::filesystem::copy_file(reference, dir_.File("disk/SONG.WAV"));
    host_.replaceOriginal = true;
    RunBatch(dir_.File("disk/SONG.WAV"));

    EXPECT_EQ(launcher_.Outcome(1), RunOutcome::Succeeded);
    // The cut output is told by its cause.
    EXPECT_EQ(engine_.State().LastResult, FileResult::DiskFull);
    const std::map<std::string, std::string> left = FolderContents(disk.Path());
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(left.at("SONG.WAV"), ReadFile(reference));
    ASSERT_TRUE(left.contains("SONG.WAV.mp3"));
    EXPECT_GT(left.at("SONG.WAV.mp3").size(), 0u);
    EXPECT_LT(left.at("SONG.WAV.mp3").size(), wholeMp3);
}

TEST_F(OutputSafetyTest, SourceSwappedWhileEncodedStaysAndSoDoesTheMovedOne) {
    AddWav("f1.wav", 3000);
    AddWav("other.wav");
    const std::string original = ReadFile(dir_.File("f1.wav"));
    const std::string other = ReadFile(dir_.File("other.wav"));
    host_.replaceOriginal = true;
    // The encoder speaks only once it has opened its input and output.
    bool swapped = false;
    QObject::connect(&launcher_, &ProcessLauncher::RunOutput, [&](RunId, const QByteArray&) {
        if (!swapped) {
            swapped = true;
            std::filesystem::rename(dir_.File("f1.wav"), dir_.File("f1-moved.wav"));
            std::filesystem::copy_file(dir_.File("other.wav"), dir_.File("f1.wav"));
        }
    });
    RunBatch(dir_.File("f1.wav"));

    ASSERT_TRUE(swapped);
    // The file now at the source's name is not the one encoded, so the MP3 cannot be held
    // against it: it keeps its first name.
    EXPECT_EQ(engine_.State().LastResult, FileResult::SourceChanged);
    ExpectValidMp3(dir_.File("f1.wav.mp3"), 3000);
    std::map<std::string, std::string> left = FolderContents(dir_.Path());
    left.erase("f1.wav.mp3");
    EXPECT_EQ(left, (std::map<std::string, std::string>{
                        {"f1-moved.wav", original}, {"f1.wav", other}, {"other.wav", other}}));
}

// A wrapper that leaves the encoding to its child and ends with 0 at once: the output is judged
// only once the child has written its last byte, here one past the MP3's end.
TEST_F(OutputSafetyTest, AWrapperWhoseChildWritesOnIsJudgedOnlyOnceTheChildHasEnded) {
    AddWav("song.wav");
    const std::string original = ReadFile(dir_.File("song.wav"));
    const std::string gate = scratch_.File("gate");
    const std::string pidFile = scratch_.File("wrapper.pid");
    // The child ends also when the test has gone without opening the gate.
    const std::string waitForGate =
        "while [ ! -e '" + gate + "' ] && [ -d '" + scratch_.Path() + "' ]; do sleep 0.01; done";
    const std::string wrapper =
        WriteScript(scratch_.File("wrapper"),
                    "eval output=\\${$#}\n( lame \"$@\" > /dev/null 2>&1; " + waitForGate +
                        "; printf 'written on' >> \"$output\" ) &\necho $$ > '" + pidFile + "'");
    host_.command = CommandLine::Command(wrapper, " -m s");
    host_.replaceOriginal = true;
    engine_.BeginBatch(dir_.File("song.wav"));
    for (int tick = 0; tick < 20 && host_.launched.empty(); ++tick) {
        engine_.BatchStep();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(pidFile).ends_with('\n'); }, 10000));
    const std::string pid = ReadFile(pidFile).substr(0, ReadFile(pidFile).size() - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Exists("/proc/" + pid); }, 10000)) << pid;
    // Far more ticks than the nine that end a run once nothing of it is left.
    for (int tick = 0; tick < 30; ++tick) {
        engine_.BatchStep();
    }
    EXPECT_TRUE(engine_.State().Converting);
    EXPECT_EQ(engine_.State().LastResult, std::nullopt);

    std::ofstream(gate).flush();
    tick_.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine_.State().Converting; }, 60000));
    tick_.stop();
    const std::vector<FinishedFile> files = {{"song.wav", FileResult::NotWholeMp3}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
    std::map<std::string, std::string> left = FolderContents(dir_.Path());
    EXPECT_TRUE(left["song.wav.mp3"].ends_with("written on"));
    left.erase("song.wav.mp3");
    EXPECT_EQ(left, (std::map<std::string, std::string>{{"song.wav", original}}));
}

TEST_F(OutputSafetyTest, BytesThatAreNoSoundAreKeptBesideWhatTheEncoderMadeOfThem) {
    const std::map<std::string, std::string> notSound = {
        {"garbage.wav", RandomBytes(65536)},
        {"notes.wav", "just some notes, not sound\n"},
        {"empty.wav", ""},
    };
    for (const auto& [name, content] : notSound) {
        dir_.Write(name, content);
    }
    AddWav("good.wav");
    host_.replaceOriginal = true;
    RunBatch(dir_.File("*.wav"));

    ExpectValidMp3(dir_.File("good.mp3"));
    EXPECT_FALSE(Exists(dir_.File("good.wav")));
    for (const auto& [name, content] : notSound) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFile(dir_.File(name)), content);
        // The encoder takes them for raw sound and makes a whole MP3 of it, which cannot be held
        // against a source that is no sound: it keeps its name.
        EXPECT_TRUE(Exists(dir_.File(name + ".mp3")));
        EXPECT_FALSE(Exists(dir_.File(name.substr(0, name.size() - 3) + "mp3")));
    }
    const std::vector<FinishedFile> files = {{"empty.wav", FileResult::SourceUnreadable},
                                             {"garbage.wav", FileResult::SourceUnreadable},
                                             {"good.wav", FileResult::Converted},
                                             {"notes.wav", FileResult::SourceUnreadable}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
    EXPECT_EQ(FolderContents(dir_.Path()).size(), 7u);
    EXPECT_TRUE(host_.eraseFailures.empty());
}

TEST_F(OutputSafetyTest, PickedNameWithWildcardIsTheOnlyFileConverted) {
    const std::string question = AddWav("q?.wav");
    const std::string q1 = ReadFile(AddWav("q1.wav"));
    const std::string qx = ReadFile(AddWav("qx.wav"));
    const std::string upper = ReadFile(AddWav("Q?.WAV"));
    host_.replaceOriginal = true;
    RunBatch(question);

    ExpectValidMp3(dir_.File("q?.mp3"));
    std::map<std::string, std::string> left = FolderContents(dir_.Path());
    left.erase("q?.mp3");
    EXPECT_EQ(left, (std::map<std::string, std::string>{
                        {"q1.wav", q1}, {"qx.wav", qx}, {"Q?.WAV", upper}}));
}

}  // namespace
