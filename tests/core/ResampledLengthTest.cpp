// The encoder's own count of the samples it encodes, read from the tag frame of its real output,
// against the count worked out beforehand: over lengths at every rate it resamples to, from the
// shortest sources to those whose samples fall exactly on the source's grid, where its floating
// point decides.
#include "ResampledLength.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunLame.h"
#include "SoundChunks.h"
#include "TempDir.h"

namespace {

// The count a gapless decoder puts out: the tag's frames of audio less the encoder's delay and
// padding, which stand 141 bytes into the tag.
long EncodedLength(const std::string& mp3, int samplesPerMp3Frame) {
    std::size_t at = mp3.find("Info");
    if (at == std::string::npos || at > 64) {
        ADD_FAILURE() << "no tag frame";
        return -1;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(mp3[at + i]); };
    const long frames = byte(8) << 24 | byte(9) << 16 | byte(10) << 8 | byte(11);
    const long delay = byte(141) << 4 | byte(142) >> 4;
    const long padding = (byte(142) & 0x0F) << 8 | byte(143);
    return frames * samplesPerMp3Frame - delay - padding;
}

struct RateCase {
    const char* name;
    int sourceRate;
    int outputRate;
    const char* options;  // bitrates high enough for a tag frame
    std::vector<long> lengths;
};

void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.name;
}

class ResampledLengthTest : public testing::TestWithParam<RateCase> {};

TEST_P(ResampledLengthTest, IsTheEncodersOwnCount) {
    const RateCase& c = GetParam();
    const int samplesPerMp3Frame = c.outputRate >= 32000 ? 1152 : 576;
    TempDir dir;
    for (const long frames : c.lengths) {
        SCOPED_TRACE(std::to_string(frames) + " sample frames");
        const std::string wav = dir.Write(
            "source.wav",
            WaveFile(FormatChunk(1, c.sourceRate, 16) + Chunk("data", ToneBytes(frames, 1, 16))));
        ASSERT_EQ(RunLame(c.options, wav, dir.File("out.mp3")), 0);
        EXPECT_EQ(
            static_cast<long>(ResampledLength(static_cast<std::uint64_t>(frames), c.sourceRate,
                                              c.outputRate, samplesPerMp3Frame)),
            EncodedLength(ReadFile(dir.File("out.mp3")), samplesPerMp3Frame));
    }
}

// Each row: lengths shorter than the resampler's filter, ordinary ones, and lengths found by a
// sweep where the encoder makes one sample more than the exact ratio would give.
INSTANTIATE_TEST_SUITE_P(
    RealEncoder, ResampledLengthTest,
    testing::Values(
        RateCase{"To8kFrom44k", 44100, 8000, "-b 64 --resample 8", {0, 1, 16, 17, 15880, 15881}},
        RateCase{"To8kFrom11k", 11025, 8000, "-b 64 --resample 8", {3103, 14128, 22066}},
        RateCase{"To11kFrom32k", 32000, 11025, "-b 64 --resample 11.025", {16, 2576, 7696, 16656}},
        RateCase{"To12kFrom22k", 22050, 12000, "-b 64 --resample 12", {2662, 10159, 13687}},
        RateCase{"To16kFrom44k", 44100, 16000, "-b 64 --resample 16", {12805, 16333, 20000}},
        RateCase{"To22kFrom32k", 32000, 22050, "-b 64 --resample 22.05", {1296, 34576, 45456}},
        RateCase{"To24kFrom44k", 44100, 24000, "-b 64 --resample 24", {2662, 8689, 15157}},
        RateCase{"To32kFrom44k", 44100, 32000, "-b 128 --resample 32", {6190, 21625, 22507}},
        RateCase{"To44kFrom48k", 48000, 44100, "-b 128 --resample 44.1", {17, 10032, 30011}},
        RateCase{"To48kFrom44k", 44100, 48000, "-b 128 --resample 48", {1339, 22654, 23536}},
        RateCase{"To48kFrom11k", 11025, 48000, "-b 128 --resample 48", {10894, 18979, 22948}},
        RateCase{"To24kFrom8k", 8000, 24000, "-b 64 --resample 24", {1, 16, 17, 9999}},
        RateCase{"NotResampled", 44100, 44100, "-b 128", {0, 1, 30011}},
        RateCase{"WithinTheEncodersMargin", 44110, 44100, "-b 128 --resample 44.1", {30011}}),
    [](const testing::TestParamInfo<RateCase>& row) { return row.param.name; });

}  // namespace
