// Whole conversions with the real encoder, ticked every 100 ms as in the program.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>

#include "RealBatchTest.h"
#include "Scripts.h"

namespace {

using BatchConversionTest = RealBatchTest;

// Runs batches over files in a folder through the real launcher and checks what is left on disk
// and which result the host was told for each file. An encoder writes to the source's full name
// plus ".mp3", and a good output then takes the name with the extension replaced: SONG.WAV goes by
// way of SONG.WAV.mp3 to SONG.mp3. The tests set host_, the engine and the folder first, since
// RunBatch() takes the batch to its end. Most of them allow the source to be replaced, so that a
// source still there was kept by a check and not by the setting.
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
    // The pattern is in upper case while most of the names end in ".wav", so the match has to
    // ignore case for them to be converted.
    RunBatch(dir_.File("*.WAV"));
    for (const std::string& name : names) {
        // Cuts the last three letters and keeps the dot: "-dash.wav" becomes "-dash.mp3".
        ExpectValidMp3(dir_.File(name.substr(0, name.size() - 3) + "mp3"));
        EXPECT_FALSE(Exists(dir_.File(name))) << name;
    }
    EXPECT_TRUE(Exists(dir_.File("notes.txt")));
    EXPECT_TRUE(host_.eraseFailures.empty());
}

// The real encoder would block on a FIFO for good and make an MP3 without sound of a folder or
// a device; none of them is handed to it, and the batch goes on past them.
TEST_F(BatchConversionTest, MatchesThatAreNoRegularFilesAreNeverHandedToTheEncoder) {
    AddWav("a.wav");
    AddWav("z.wav");
    std::filesystem::create_directory(dir_.File("folder.WAV"));
    // A file inside the matching folder shows that the batch neither goes down into it nor clears
    // it away.
    dir_.Write("folder.WAV/inner.wav", "inside");
    ASSERT_EQ(mkfifo(dir_.File("pipe.wav").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir_.File("zero.wav"));
    host_.replaceOriginal = true;
    RunBatch(dir_.File("*.WAV"));

    // The results are expected in name order, with the refused matches in their places among the
    // converted ones.
    const std::vector<FinishedFile> files = {{"a.wav", FileResult::Converted},
                                             {"folder.WAV", FileResult::NotRegularFile},
                                             {"pipe.wav", FileResult::NotRegularFile},
                                             {"z.wav", FileResult::Converted},
                                             {"zero.wav", FileResult::NotRegularFile}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
    std::map<std::string, std::string> left = FolderContents(dir_.Path());
    for (const char* name : {"a", "z"}) {
        ExpectValidMp3(dir_.File(std::string(name) + ".mp3"));
        // With the two MP3s taken out, the rest is compared as a whole, so a source left behind or
        // an output made for a refused match would show up too.
        left.erase(std::string(name) + ".mp3");
    }
    EXPECT_EQ(left, (std::map<std::string, std::string>{{"folder.WAV", "/"},
                                                        {"folder.WAV/inner.wav", "inside"},
                                                        {"pipe.wav", "|"},
                                                        {"zero.wav", "-> /dev/zero"}}));
}

TEST_F(BatchConversionTest, ExistingMp3IsNeverOverwritten) {
    const std::string source = AddWav("SONG.WAV");
    const std::string existing = dir_.Write("SONG.mp3", "an older, precious mp3");
    host_.replaceOriginal = true;
    RunBatch(source);
    EXPECT_EQ(ReadFile(existing), "an older, precious mp3");
    EXPECT_TRUE(Exists(source));
    // An output that could never take its name is not made.
    EXPECT_FALSE(Exists(dir_.File("SONG.WAV.mp3")));
}

TEST_F(BatchConversionTest, FailingEncoderDeletesNoSource) {
    // The script finds its files by position, because the options before them vary: with the four
    // arguments "-m s in out", $# is 4, so ${3} is the input and ${4} the output. It copies 1000
    // bytes and then fails.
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
    // The missing program has to come first. The other one leaves SONG.WAV.mp3 behind, and a later
    // turn would find that name taken.
    for (const auto& encoder : kEncoders) {
        SCOPED_TRACE(encoder.label);
        const std::string source = AddWav("SONG.WAV");
        host_.command = CommandLine::Command(encoder.location, " -m s");
        RunBatch(source);
        EXPECT_TRUE(Exists(source));
        EXPECT_FALSE(Exists(dir_.File("SONG.mp3")));
    }
    // Only the second encoder ran, so this is its broken output: it stays under the encoder's name
    // and never becomes SONG.mp3.
    EXPECT_EQ(ReadFile(dir_.File("SONG.WAV.mp3")).size(), 1000u);
}

// Four at once, each file through every check: one output name taken, one source that is no
// sound and one that is no regular file among them.
TEST_F(BatchConversionTest, FourEncodersAtOnceReplaceWhatTheChecksAllow) {
    // The numbers left out, 3, 5 and 9, are the files that must be refused.
    const std::vector<std::string> good = {"1.wav", "2.wav", "4.wav", "6.wav", "7.wav", "8.wav"};
    for (const std::string& name : good) {
        AddWav(name);
    }
    AddWav("3.wav");
    dir_.Write("3.wav.mp3", "an earlier result");
    dir_.Write("5.wav", "just some notes, no sound");
    ASSERT_EQ(mkfifo(dir_.File("9.wav").c_str(), 0644), 0);
    std::size_t running = 0;
    std::size_t mostRunning = 0;
    QObject::connect(&launcher_, &ProcessLauncher::RunStarted,
                     [&] { mostRunning = std::max(mostRunning, ++running); });
    // Called directly, this counts a run off before the queued connection below lets the engine
    // start the next one, so a refill is not taken for a fifth run.
    QObject::connect(&launcher_, &ProcessLauncher::RunEnded, [&] { --running; });
    // As the window does: a run's end steps the batch at once.
    QObject::connect(
        &launcher_, &ProcessLauncher::RunEnded, &launcher_, [this] { engine_.RunOrVerdictEnded(); },
        Qt::QueuedConnection);
    host_.replaceOriginal = true;
    engine_.SetJobs(4);
    RunBatch(dir_.File("*.wav"));

    // Equality checks both sides: four did run at once, and there were never five.
    EXPECT_EQ(mostRunning, 4u);
    // Runs may end in another order, but the list keeps the order of the names.
    const std::vector<FinishedFile> files = {
        {"1.wav", FileResult::Converted},         {"2.wav", FileResult::Converted},
        {"3.wav", FileResult::ProducedNameTaken}, {"4.wav", FileResult::Converted},
        {"5.wav", FileResult::SourceUnreadable},  {"6.wav", FileResult::Converted},
        {"7.wav", FileResult::Converted},         {"8.wav", FileResult::Converted},
        {"9.wav", FileResult::NotRegularFile}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
    for (const std::string& name : good) {
        ExpectValidMp3(dir_.File(name.substr(0, 1) + ".mp3"));
        EXPECT_FALSE(Exists(dir_.File(name))) << name;
    }
    EXPECT_TRUE(Exists(dir_.File("3.wav")));
    EXPECT_EQ(ReadFile(dir_.File("3.wav.mp3")), "an earlier result");
    EXPECT_EQ(ReadFile(dir_.File("5.wav")), "just some notes, no sound");
    // The encoder did make an output from the notes. The source is kept all the same, because it
    // cannot be read as sound.
    EXPECT_TRUE(Exists(dir_.File("5.wav.mp3")));
}

}  // namespace
