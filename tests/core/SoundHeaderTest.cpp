/*
 * Checks that sound files are known by their first twelve bytes: a container name, four size bytes
 * and a form name. Contents are written to a scratch folder and judged by path, so file names play
 * no part in the first test, while the second gives names ending in .wav to things that are no
 * regular files.
 */
#include "SoundHeader.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <filesystem>

#include "TempDir.h"
#include "WavWriter.h"

namespace {

// The length 4 is needed because the size bytes hold zeros, at which a plain C string would end.
// The same bytes serve both byte orders, so the size they state does not match the content.
std::string Header(const char* container, const char* form) {
    return std::string(container) + std::string("\x24\x08\0\0", 4) + form + "more bytes";
}

// Both names must fit: RIFF with "AVI " fails just as FORM with ILBM does. Cutting the header to
// 11 bytes removes the last letter of WAVE.
TEST(SoundHeaderTest, TellsSoundFilesFromOtherBytes) {
    TempDir dir;
    const struct {
        const char* label;
        std::string content;
        bool sound;
    } kCases[] = {
        {"riff wave", Header("RIFF", "WAVE"), true},
        {"big-endian riff", Header("RIFX", "WAVE"), true},
        {"rf64", Header("RF64", "WAVE"), true},
        {"aiff", Header("FORM", "AIFF"), true},
        {"aifc", Header("FORM", "AIFC"), true},
        {"riff but video", Header("RIFF", "AVI "), false},
        {"form but no sound", Header("FORM", "ILBM"), false},
        {"cut header", Header("RIFF", "WAVE").substr(0, 11), false},
        {"text", "just some text, no sound at all", false},
        {"empty", "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StartsWithSoundHeader(dir.Write("file", c.content)), c.sound);
    }
    WriteWav(dir.File("written.wav"));
    EXPECT_TRUE(StartsWithSoundHeader(dir.File("written.wav")));
}

TEST(SoundHeaderTest, NoRegularFileIsSoundAndNothingBlocks) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder.wav"));
    // Nobody opens this FIFO for writing, so a blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(dir.File("fifo.wav").c_str(), 0644), 0);
    EXPECT_FALSE(StartsWithSoundHeader(dir.File("folder.wav")));
    EXPECT_FALSE(StartsWithSoundHeader(dir.File("fifo.wav")));
    EXPECT_FALSE(StartsWithSoundHeader(dir.File("missing.wav")));
}

}  // namespace
