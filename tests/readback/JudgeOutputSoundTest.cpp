// The judgement of the sound itself with the real encoder: where a damaged MP3 leaves its
// source, sources whose header hides their sound, and sources that take decoding.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <functional>

#include "JudgeOutput.h"
#include "PrintVerdict.h"
#include "RunLame.h"
#include "SoundFileWriter.h"
#include "SoundKinds.h"
#include "TempDir.h"

namespace {

// Whole at the MP3's rate with its tag; filtered to half the rate; untagged at 8 kHz.
const char* const kRows[] = {"-m s -h -v -V 0 -p", "-b 64", "-b 8"};

class JudgeOutputSoundTest : public testing::Test {
  protected:
    Judgement EncodeAndJudge(const char* options, const std::string& source,
                             const std::string& input) {
        EXPECT_EQ(RunLame(options, input, dir_.File("out.mp3")), 0);
        return JudgeOutput(source, dir_.File("out.mp3"));
    }

    TempDir dir_;
};

// A second of silence from 4.2 s: the window of the fifth second is the first to fail, whatever
// the rate the two are compared at.
TEST_F(JudgeOutputSoundTest, TheVerdictSaysFromWhichSecondTheSoundDiffers) {
    const Sound song = MakeSound(SoundKind::Music, 6.3);
    Sound damaged = song;
    std::fill(damaged.samples.begin() + 2 * 185220, damaged.samples.begin() + 2 * 229320, 0.0f);
    WriteSound(dir_.File("song.wav"), song);
    WriteSound(dir_.File("damaged.wav"), damaged);
    for (const char* options : kRows) {
        SCOPED_TRACE(options);
        EXPECT_EQ(EncodeAndJudge(options, dir_.File("song.wav"), dir_.File("damaged.wav")),
                  Judgement(Verdict::SoundDiffers, 4));
    }
}

// The encoder makes an MP3 of nothing of the first, and blips of the others; there is nothing
// to compare it with.
TEST_F(JudgeOutputSoundTest, AHeaderThatHidesTheSoundIsDamaged) {
    const SoundFile aiff = {.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16, .frames = 44100};
    const SoundFile wav = {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .frames = 44100};
    const struct {
        const char* name;
        std::function<void(const std::string&)> write;
    } kCases[] = {
        {"sound offset past its chunk", Patched(aiff, "SSND", 8, "\xFF\xFF\xFF\xF0")},
        {"infinite rate", Patched(aiff, "COMM", 16, std::string("\x7F\xFF\x80\0\0\0\0\0\0\0", 10))},
        {"rate not a number",
         Patched(aiff, "COMM", 16, std::string("\x7F\xFF\xC0\0\0\0\0\0\0\0", 10))},
        {"rate of 8 MHz", Patched(wav, "fmt ", 12, std::string("\x00\x12\x7A\x00", 4))},
    };
    for (const auto& c : kCases) {
        const std::string source = dir_.File("source");
        c.write(source);
        for (const char* options : kRows) {
            SCOPED_TRACE(std::string(c.name) + ", " + options);
            EXPECT_EQ(EncodeAndJudge(options, source, source).verdict, Verdict::HeaderDamaged);
        }
    }
}

// Read back through libsndfile's own decoding, as the encoder reads them.
TEST_F(JudgeOutputSoundTest, SourcesThatTakeDecodingMatchTheirMp3s) {
    const struct {
        const char* name;
        SoundFile source;
    } kCases[] = {
        {"IMA ADPCM",
         {.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, .frames = 15 * 2041, .noise = 0.05}},
        {"MS ADPCM",
         {.format = SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, .frames = 15 * 2036, .noise = 0.05}},
        {"GSM 6.10",
         {.format = SF_FORMAT_WAV | SF_FORMAT_GSM610,
          .sampleRate = 8000,
          .channels = 1,
          .frames = 16000,
          .noise = 0.05}},
    };
    for (const auto& c : kCases) {
        const std::string source = dir_.File("source.wav");
        WriteSoundFile(source, c.source);
        for (const char* options : kRows) {
            SCOPED_TRACE(std::string(c.name) + ", " + options);
            EXPECT_EQ(EncodeAndJudge(options, source, source), Judgement(Verdict::Matches));
        }
    }
}

}  // namespace
