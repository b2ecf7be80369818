// What a source's header and bytes tell of its sound, file by file: the counts, the rate and the
// damaged headers, read through the raw samples or libsndfile's own decoding, block by block.
#include "SourceSound.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "SoundFileWriter.h"
#include "TempDir.h"
#include "WavWriter.h"

namespace {

constexpr int kWav = SF_FORMAT_WAV;

struct Figures {
    int sampleRate;
    int channels;
    std::uint64_t frames;
    std::uint64_t headerFrames;
    bool headerDamaged = false;
};

struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
    std::optional<Figures> figures;  // nothing: not opened
};

std::function<void(const std::string&)> Sound(const SoundFile& file) {
    return [=](const std::string& path) { WriteSoundFile(path, file); };
}

std::string LittleEndian32(std::uint32_t value) {
    std::string bytes(4, '\0');
    PutLittleEndian32(bytes, 0, value);
    return bytes;
}

SoundFile Pcm(int rate = 44100, int channels = 2, long frames = 1000) {
    return {.format = kWav | SF_FORMAT_PCM_16,
            .sampleRate = rate,
            .channels = channels,
            .frames = frames};
}

TEST(SourceSoundTest, TellsTheSoundOfEachKindOfFile) {
    const SoundFile aiff = {.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16, .frames = 1000};
    const std::vector<Case> cases = {
        {"Pcm16", Sound(Pcm()), Figures{44100, 2, 1000, 1000}},
        {"Aiff", Sound(aiff), Figures{44100, 2, 1000, 1000}},
        // The data size claims a quarter: the bytes hold all of it.
        {"DataSizeAQuarter", Patched(Pcm(), "data", 4, LittleEndian32(1000)),
         Figures{44100, 2, 4000 / 4, 250}},
        // Decoded by libsndfile, in whole blocks of 2041 frames.
        {"ImaAdpcm", Sound({.format = kWav | SF_FORMAT_IMA_ADPCM, .frames = 2041}),
         Figures{44100, 2, 2041, 2041}},
        {"Gsm610",
         Sound({.format = kWav | SF_FORMAT_GSM610,
                .sampleRate = 8000,
                .channels = 1,
                .frames = 3200}),
         Figures{8000, 1, 3200, 3200}},
        // Rates either side of what recorders make, as the rate field of the format chunk.
        {"Rate1000", Patched(Pcm(), "fmt ", 12, LittleEndian32(1000)),
         Figures{1000, 2, 1000, 1000}},
        {"Rate999", Patched(Pcm(), "fmt ", 12, LittleEndian32(999)),
         Figures{999, 2, 1000, 1000, true}},
        {"Rate768k", Patched(Pcm(), "fmt ", 12, LittleEndian32(768000)),
         Figures{768000, 2, 1000, 1000}},
        {"Rate768kAndOne", Patched(Pcm(), "fmt ", 12, LittleEndian32(768001)),
         Figures{768001, 2, 1000, 1000, true}},
        // An infinite rate in the AIFF's 80-bit field, which libsndfile reads as 2^26 Hz.
        {"AiffRateInfinite",
         Patched(aiff, "COMM", 16, std::string("\x7F\xFF\x80\0\0\0\0\0\0\0", 10)),
         Figures{67108864, 2, 1000, 1000, true}},
        // The sound's offset points past the chunk: nothing of it is found.
        {"AiffOffsetPastItsChunk", Patched(aiff, "SSND", 8, "\xFF\xFF\xFF\xF0"),
         Figures{44100, 2, 0, 0, true}},
        {"Text", [](const std::string& path) { std::ofstream(path) << "no sound"; }, std::nullopt},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        c.write(path);
        const auto samples = SourceSamples::Open(path);
        ASSERT_EQ(samples != nullptr, c.figures.has_value());
        if (!samples) {
            continue;
        }
        const SourceSound& sound = samples->Sound();
        EXPECT_EQ(sound.sampleRate, c.figures->sampleRate);
        EXPECT_EQ(sound.channels, c.figures->channels);
        EXPECT_EQ(sound.frames, c.figures->frames);
        EXPECT_EQ(sound.headerFrames, c.figures->headerFrames);
        EXPECT_EQ(sound.headerDamaged, c.figures->headerDamaged);
        std::uint64_t delivered = 0;
        while (const auto block = samples->Next()) {
            if (block->empty()) {
                break;
            }
            delivered += block->size() / static_cast<std::size_t>(sound.channels);
        }
        EXPECT_EQ(delivered, sound.frames) << "every frame read, block by block";
    }
}

// A stereo tone at 0.5 of full scale on one channel and silence on the other: the mean square of
// every sample, and of the channels' average a mono output carries.
TEST(SourceSoundTest, TakesTheLevelsOfEverySampleAndOfTheMix) {
    SourceSound sound{.sampleRate = 8, .channels = 2, .frames = 4};
    SourceLevels levels;
    const std::vector<float> first = {0.5f, 0.0f, -0.5f, 0.0f};
    const std::vector<float> second = {0.5f, 0.0f, -0.5f, 0.0f};
    levels.Add(first, 2);
    levels.Add(second, 2);
    levels.Fill(sound);
    EXPECT_DOUBLE_EQ(sound.meanSquare, 0.125);
    EXPECT_DOUBLE_EQ(sound.mixMeanSquare, 0.0625);
}

}  // namespace
