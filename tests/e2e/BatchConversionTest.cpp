// Whole conversions with the real encoder, ticked every 100 ms as in the program.
#include <gtest/gtest.h>
#include <filesystem>

#include "RealBatchTest.h"
#include "Scripts.h"

namespace {

using BatchConversionTest = RealBatchTest;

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

// The real encoder reads a folder as an empty stream, exits 0 and writes an MP3 without audio,
// which is renamed as any output; the folder is no sound file, so it stays, without a box.
TEST_F(BatchConversionTest, AMatchingFolderIsHandedOverAndSurvivesAndTheBatchGoesOn) {
    AddWav("a.wav");
    AddWav("z.wav");
    std::filesystem::create_directory(dir_.File("sub.WAV"));
    dir_.Write("sub.WAV/inner.wav", "inside");
    host_.replaceOriginal = true;
    RunBatch(dir_.File("*.WAV"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.File("sub.WAV")));
    EXPECT_EQ(ReadFile(dir_.File("sub.WAV/inner.wav")), "inside");
    EXPECT_TRUE(Exists(dir_.File("sub.mp3")));
    EXPECT_TRUE(host_.eraseFailures.empty());
    for (const char* name : {"a", "z"}) {
        ExpectValidMp3(dir_.File(std::string(name) + ".mp3"));
        EXPECT_FALSE(Exists(dir_.File(std::string(name) + ".wav"))) << name;
    }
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
