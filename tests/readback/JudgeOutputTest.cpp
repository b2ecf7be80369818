// The judgement against what the real encoder makes: over every option the window offers, of
// every kind of source it takes, from headers that understate their sound and on a disk that
// fills up at the end.
#include "JudgeOutput.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "DiskCase.h"
#include "FullDiskSweep.h"
#include "OptionRows.h"
#include "PrintVerdict.h"
#include "RunLame.h"
#include "SoundChunks.h"
#include "SoundFileWriter.h"
#include "TempDir.h"
#include "WavWriter.h"

namespace {

// The window's own settings, which most users keep.
const char* const kDefaults = "-m s -h -v -V 0 -p";

struct Frame {
    std::size_t offset;
    std::size_t length;
};

// The frames of a whole MP3 as the encoder wrote it (no ID3 tags).
std::vector<Frame> FramesOf(const std::string& mp3) {
    static constexpr int kMpeg1[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                     112, 128, 160, 192, 224, 256, 320};
    static constexpr int kMpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static constexpr int kRates[] = {44100, 48000, 32000};
    std::vector<Frame> frames;
    for (std::size_t at = 0; at + 4 <= mp3.size();) {
        const auto* h = reinterpret_cast<const unsigned char*>(mp3.data() + at);
        const int version = (h[1] >> 3) & 3;  // 3 MPEG1, 2 MPEG2, 0 MPEG2.5
        const int rate = kRates[(h[2] >> 2) & 3] / (version == 3 ? 1 : version == 2 ? 2 : 4);
        const int kbps = (version == 3 ? kMpeg1 : kMpeg2)[h[2] >> 4];
        const std::size_t length =
            static_cast<std::size_t>((version == 3 ? 144 : 72) * kbps * 1000 / rate) +
            ((h[2] >> 1) & 1);
        frames.push_back({at, length});
        at += length;
    }
    return frames;
}

// Where the frame count of the tag frame sits, or npos in an output without one.
std::size_t TagFrameCount(const std::string& mp3, const Frame& first) {
    const std::string frame = mp3.substr(first.offset, first.length);
    for (const char* id : {"Xing", "Info"}) {
        const std::size_t at = frame.find(id);
        if (at != std::string::npos && (frame[at + 7] & 1)) {
            return first.offset + at + 8;
        }
    }
    return std::string::npos;
}

std::string WithoutLastFrame(const std::string& mp3) {
    return mp3.substr(0, FramesOf(mp3).back().offset);
}

// As the encoder leaves its first frame when it cannot write its tag: the header, then zeros.
std::string WithUnfilledTagFrame(std::string mp3) {
    const Frame first = FramesOf(mp3).front();
    std::fill(mp3.begin() + 4, mp3.begin() + static_cast<long>(first.offset + first.length), 0);
    return mp3;
}

// A cut that the frame walk cannot see: the tag frame's count is lowered to match.
std::string WithoutLastFrameCounted(const std::string& mp3) {
    std::string cut = WithoutLastFrame(mp3);
    const std::size_t count = TagFrameCount(cut, FramesOf(cut).front());
    auto* byte = reinterpret_cast<unsigned char*>(&cut[count + 3]);
    if (*byte == 0) {
        ADD_FAILURE() << "frame count ends in a zero byte";
    }
    --*byte;
    return cut;
}

std::string WithLastFrameTwice(const std::string& mp3) {
    const Frame last = FramesOf(mp3).back();
    return mp3 + mp3.substr(last.offset, last.length);
}

// Where the tag frame's "Info" or "Xing" stands, or npos.
std::size_t TagAt(const std::string& mp3) {
    const Frame first = FramesOf(mp3).front();
    const std::size_t at = mp3.substr(0, first.length).find("Info");
    return at != std::string::npos ? at : mp3.substr(0, first.length).find("Xing");
}

// The encoder's delay and padding in its tag changed by so many samples, which a gapless decoder
// trims off the start and the end: a longer or shorter decoded sound with every frame in place.
std::string WithGapsChangedBy(std::string mp3, int delayChange, int paddingChange) {
    // Twelve bits of delay, then twelve of padding, 141 bytes into the tag.
    const std::size_t at = TagAt(mp3) + 141;
    auto byte = [&](std::size_t i) {
        return static_cast<int>(static_cast<unsigned char>(mp3[at + i]));
    };
    const int delay = (byte(0) << 4 | byte(1) >> 4) + delayChange;
    const int padding = ((byte(1) & 0x0F) << 8 | byte(2)) + paddingChange;
    EXPECT_TRUE(delay >= 0 && delay < 4096 && padding >= 0 && padding < 4096);
    mp3[at] = static_cast<char>(delay >> 4);
    mp3[at + 1] = static_cast<char>((delay & 0x0F) << 4 | padding >> 8);
    mp3[at + 2] = static_cast<char>(padding & 0xFF);
    return mp3;
}

// 0.68 s of a stereo tone at 44.1 kHz: a length that lands on no frame boundary at any rate.
SoundFile Tone(int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    return {.format = format, .sampleRate = 44100, .channels = 2, .frames = 30011};
}

class JudgeOutputTest : public testing::Test {
  protected:
    // Encodes `source` into "out.mp3" and returns the output's bytes.
    std::string Encode(const std::string& options, const std::string& source) {
        EXPECT_EQ(RunLame(options, source, dir_.File("out.mp3")), 0);
        return ReadFile(dir_.File("out.mp3"));
    }
    Verdict Judge(const std::string& source, const std::string& mp3) {
        return JudgeOutput(source, dir_.Write("judged.mp3", mp3)).verdict;
    }

    TempDir dir_;
};

struct OptionCase {
    const char* name;
    const char* options;
    SoundFile source = Tone();
};

void PrintTo(const OptionCase& c, std::ostream* out) {
    *out << c.name;
}

class JudgeOutputOptions : public JudgeOutputTest,
                           public testing::WithParamInterface<OptionCase> {};

// Outputs with a tag frame are decoded gapless; those without one (48 kbps or less at the
// lower rates) are held to the encoder's frame count, so that a frame more or less shows too.
TEST_P(JudgeOutputOptions, WholeOutputMatchesAndOneFrameMoreOrLessDoesNot) {
    const std::string source = dir_.File("source.wav");
    WriteSoundFile(source, GetParam().source);
    const std::string mp3 = Encode(GetParam().options, source);
    ASSERT_GT(FramesOf(mp3).size(), 3u);
    const bool tagged = TagFrameCount(mp3, FramesOf(mp3).front()) != std::string::npos;

    EXPECT_EQ(Judge(source, mp3), Verdict::Matches);
    EXPECT_EQ(Judge(source, WithoutLastFrame(mp3)),
              tagged ? Verdict::NotWholeMp3 : Verdict::Shorter);
    if (tagged) {
        EXPECT_EQ(Judge(source, WithoutLastFrameCounted(mp3)), Verdict::Shorter);
        EXPECT_EQ(Judge(source, WithUnfilledTagFrame(mp3)), Verdict::NotWholeMp3);
        EXPECT_EQ(Judge(source, WithUnfilledTagFrame(WithoutLastFrame(mp3))), Verdict::NotWholeMp3);
    } else {
        EXPECT_EQ(Judge(source, WithLastFrameTwice(mp3)), Verdict::Longer);
    }
}

const SoundFile kMono8k{
    .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, .sampleRate = 8000, .channels = 1, .frames = 5441};

// The read-back's option rows on the tone, bytes swapped too, and a few on a small mono source.
std::vector<OptionCase> OptionCases() {
    std::vector<OptionCase> cases;
    for (const OptionRow& row : kOptionRows) {
        cases.push_back({row.name, row.options});
    }
    cases.insert(cases.end(),
                 {OptionCase{"SwapBytes", "-x"}, OptionCase{"Mono8kCbr8", "-b 8", kMono8k},
                  OptionCase{"Mono8kDefaults", kDefaults, kMono8k},
                  OptionCase{"Mono8kTo48k", "--resample 48 -b 32", kMono8k}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RealEncoder, JudgeOutputOptions, testing::ValuesIn(OptionCases()),
                         [](const testing::TestParamInfo<OptionCase>& row) {
                             return row.param.name;
                         });

struct KindCase {
    const char* name;
    SoundFile source;
    Verdict verdict;
};

constexpr int kWav = SF_FORMAT_WAV;
constexpr int kWavEx = SF_FORMAT_WAVEX;

SoundFile Kind(int format, double level = 0.3) {
    SoundFile file = Tone(format);
    file.level = level;
    return file;
}

// The encoder scales a float source to full scale, whatever its level: a quiet one comes out
// loud (by 5.5 dB from half scale). Near full scale it keeps its level.
TEST_F(JudgeOutputTest, EachKindOfSourceAsTheEncoderTakesIt) {
    SoundFile listAfter = Tone();
    listAfter.listAfterSound = true;
    const std::vector<KindCase> kinds = {
        {"Pcm16ListAfterSound", listAfter, Verdict::Matches},
        {"Pcm24", Kind(kWav | SF_FORMAT_PCM_24), Verdict::Matches},
        {"Pcm32", Kind(kWav | SF_FORMAT_PCM_32), Verdict::Matches},
        {"Pcm8", Kind(kWav | SF_FORMAT_PCM_U8), Verdict::Matches},
        {"Extensible16", Kind(kWavEx | SF_FORMAT_PCM_16), Verdict::Matches},
        {"Rf64", Kind(SF_FORMAT_RF64 | SF_FORMAT_PCM_16), Verdict::Matches},
        {"BigEndianWav", Kind(kWav | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG), Verdict::Matches},
        {"Aiff16", Kind(SF_FORMAT_AIFF | SF_FORMAT_PCM_16), Verdict::Matches},
        {"Aiff8", Kind(SF_FORMAT_AIFF | SF_FORMAT_PCM_S8), Verdict::Matches},
        {"AifcLittleEndian", Kind(SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE),
         Verdict::Matches},
        {"AifcFloat", Kind(SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 0.1), Verdict::LevelDiffers},
        {"Float32Quiet", Kind(kWav | SF_FORMAT_FLOAT, 0.1), Verdict::LevelDiffers},
        {"Float64Quiet", Kind(kWav | SF_FORMAT_DOUBLE, 0.1), Verdict::LevelDiffers},
        {"ExtensibleFloat32Quiet", Kind(kWavEx | SF_FORMAT_FLOAT, 0.1), Verdict::LevelDiffers},
        {"ExtensibleFloat64Quiet", Kind(kWavEx | SF_FORMAT_DOUBLE, 0.1), Verdict::LevelDiffers},
        {"Float32HalfScale", Kind(kWav | SF_FORMAT_FLOAT, 0.5), Verdict::LevelDiffers},
        {"Float32Loud", Kind(kWav | SF_FORMAT_FLOAT, 0.99), Verdict::Matches},
        {"Silence", Kind(kWav | SF_FORMAT_PCM_16, 0.0), Verdict::Matches},
        {"Mono8k", kMono8k, Verdict::Matches},
    };
    for (const KindCase& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string source = dir_.File("source");
        WriteSoundFile(source, kind.source);
        EXPECT_EQ(Judge(source, Encode(kDefaults, source)), kind.verdict);
    }
}

struct HeaderCase {
    const char* name;
    std::function<void(std::string&)> bend;
    Verdict verdict;
};

// A source whose header understates its sound is encoded as short as the header says (a crashed
// recorder's sizes of 0 too); one that claims more than its bytes hold is encoded as far as they
// go, which is all of its sound, but its header still disagrees.
TEST_F(JudgeOutputTest, HeaderThatDisagreesWithTheBytes) {
    const std::string source = dir_.File("source.wav");
    WriteWav(source, {.sampleRate = 44100, .channels = 2, .milliseconds = 1500});
    const std::string wav = ReadFile(source);
    const auto dataBytes = static_cast<std::uint32_t>(wav.size() - kWavHeaderBytes);
    const std::vector<HeaderCase> cases = {
        {"SizesZero",
         [](std::string& b) {
             PutLittleEndian32(b, kWavRiffSizeAt, 0);
             PutLittleEndian32(b, kWavDataSizeAt, 0);
         },
         Verdict::Shorter},
        {"DataSizeAQuarter",
         [&](std::string& b) { PutLittleEndian32(b, kWavDataSizeAt, dataBytes / 4); },
         Verdict::Shorter},
        {"BytesCutAtThreeQuarters",
         [&](std::string& b) { b.resize(kWavHeaderBytes + dataBytes / 4 * 3); },
         Verdict::HeaderDisagrees},
        // Too short for a chunk, so counted as sound the header left out.
        {"StrayBytesAfterTheSound", [](std::string& b) { b += "junk"; }, Verdict::HeaderDisagrees},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bent = wav;
        c.bend(bent);
        dir_.Write("source.wav", bent);
        EXPECT_EQ(Judge(source, Encode(kDefaults, source)), c.verdict);
    }
}

// The output of the whole sound, judged against the same bytes under a header that claims a
// quarter of them: the sound is all there, but the source is not what it says.
TEST_F(JudgeOutputTest, WholeSoundUnderAnUnderstatingHeaderDisagrees) {
    const std::string source = dir_.File("source.wav");
    WriteWav(source, {.sampleRate = 44100, .channels = 2, .milliseconds = 1500});
    const std::string mp3 = Encode(kDefaults, source);
    std::string wav = ReadFile(source);
    PutLittleEndian32(wav, kWavDataSizeAt,
                      static_cast<std::uint32_t>(wav.size() - kWavHeaderBytes) / 4);
    dir_.Write("source.wav", wav);
    EXPECT_EQ(Judge(source, mp3), Verdict::HeaderDisagrees);
}

TEST_F(JudgeOutputTest, UnreadableSources) {
    WriteWav(dir_.File("tone.wav"));
    const std::string mp3 = Encode(kDefaults, dir_.File("tone.wav"));
    ASSERT_EQ(mkfifo(dir_.File("fifo.wav").c_str(), 0644), 0);
    std::filesystem::create_directory(dir_.File("folder.wav"));
    dir_.Write("text.wav", std::string(4000, 'x'));
    for (const char* name :
         {"missing.wav", "fifo.wav", "folder.wav", "text.wav", "tone.wav/below.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Judge(dir_.File(name), mp3), Verdict::SourceUnreadable);
    }
}

TEST_F(JudgeOutputTest, StoppedJudgementGivesNoMatch) {
    WriteWav(dir_.File("tone.wav"));
    const std::string mp3 = dir_.Write("tone.mp3", Encode(kDefaults, dir_.File("tone.wav")));
    std::stop_source stop;
    ASSERT_EQ(JudgeOutput(dir_.File("tone.wav"), mp3, stop.get_token()), Verdict::Matches);
    stop.request_stop();
    EXPECT_EQ(JudgeOutput(dir_.File("tone.wav"), mp3, stop.get_token()), Verdict::Mp3Unreadable);
}

class JudgeOutputFullDisk : public JudgeOutputTest, public testing::WithParamInterface<DiskCase> {};

// The encoder on a disk that fills at the tail, with free space around its output's size: it
// loses frames, a frame's tail or its tag's update, and exits 0 for some of that. Only an output
// as whole as the one made on a roomy disk may match.
TEST_P(JudgeOutputFullDisk, OnlyAWholeOutputMatches) {
    FullDiskSweep sweep(dir_, dir_.File("disk"), GetParam());
    if (!sweep.Mounted()) {
        GTEST_SKIP() << "making and mounting an ext4 image needs root";
    }
    const std::string mp3 = sweep.DiskPath() + "/out.mp3";
    sweep.Run([&] { std::filesystem::remove(mp3); },
              [&] {
                  // Whatever its exit status: on a full disk it exits 0 as often as not.
                  if (!RunLame(GetParam().options, sweep.Source(), mp3)) {
                      ADD_FAILURE() << "the encoder did not run";
                      return false;
                  }
                  const bool isWhole = ReadFile(mp3) == sweep.Whole();
                  const Verdict verdict = JudgeOutput(sweep.Source(), mp3).verdict;
                  SCOPED_TRACE(std::to_string(std::filesystem::file_size(mp3)) + " written");
                  EXPECT_EQ(verdict == Verdict::Matches, isWhole)
                      << testing::PrintToString(verdict);
                  return verdict == Verdict::Matches;
              });
}

// Frames of 384 bytes at 48 kHz and 128 kbps meet the disk's 1 KiB blocks every 3 KiB, those of
// 72 bytes at 8 kbps every 9 KiB. The lengths are chosen so that one run loses exactly one frame:
// at 48 kHz its tag frame is left unfilled too, which then has the count of a whole output
// without a tag frame; at 8 kbps there is no tag frame to tell.
INSTANTIATE_TEST_SUITE_P(RealEncoder, JudgeOutputFullDisk,
                         testing::Values(DiskCase{"Cbr128At48k",
                                                  "-b 128",
                                                  {.format = kWav | SF_FORMAT_PCM_16,
                                                   .sampleRate = 48000,
                                                   .channels = 2,
                                                   .frames = 99500}},
                                         DiskCase{"Cbr8",
                                                  "-b 8",
                                                  {.format = kWav | SF_FORMAT_PCM_16,
                                                   .sampleRate = 8000,
                                                   .channels = 1,
                                                   .frames = 73000}},
                                         DiskCase{"WindowDefaults", kDefaults, Tone()}),
                         [](const testing::TestParamInfo<DiskCase>& row) {
                             return row.param.name;
                         });

struct BoundaryCase {
    const char* name;
    SoundFile source;  // of the first length whose output holds one frame more
    const char* options;
};

void PrintTo(const BoundaryCase& c, std::ostream* out) {
    *out << c.name;
}

class JudgeOutputFrameBoundary : public JudgeOutputTest,
                                 public testing::WithParamInterface<BoundaryCase> {};

// Without a tag frame only the encoder's frame count tells a whole output from one that lost its
// last frame. On both sides of a length where the encoder's output grows by a frame, the whole
// output matches and one frame less or more does not.
TEST_P(JudgeOutputFrameBoundary, OneFrameLessOrMoreIsSeenOnBothSides) {
    const std::string source = dir_.File("source.wav");
    std::vector<std::size_t> frameCounts;
    for (const long frames : {GetParam().source.frames - 1, GetParam().source.frames}) {
        SCOPED_TRACE(std::to_string(frames) + " sample frames");
        SoundFile file = GetParam().source;
        file.frames = frames;
        WriteSoundFile(source, file);
        const std::string mp3 = Encode(GetParam().options, source);
        ASSERT_EQ(TagAt(mp3), std::string::npos) << "the encoder wrote a tag frame";
        frameCounts.push_back(FramesOf(mp3).size());
        EXPECT_EQ(Judge(source, mp3), Verdict::Matches);
        EXPECT_EQ(Judge(source, WithoutLastFrame(mp3)), Verdict::Shorter);
        EXPECT_EQ(Judge(source, WithLastFrameTwice(mp3)), Verdict::Longer);
    }
    EXPECT_EQ(frameCounts.back(), frameCounts.front() + 1) << "no frame boundary between them";
}

SoundFile Wav16(int sampleRate, int channels, long frames) {
    return {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
            .sampleRate = sampleRate,
            .channels = channels,
            .frames = frames};
}

// Every rate the encoder resamples to, each from a source rate it comes from at one of the
// window's bitrates or by --resample, and one that is not resampled. The lengths are where the
// encoder's output, measured, grows by a frame; 8 kHz from 44.1 kHz at 15,880 and 15,881.
INSTANTIATE_TEST_SUITE_P(
    RealEncoder, JudgeOutputFrameBoundary,
    testing::Values(BoundaryCase{"At8kFrom44k", Wav16(44100, 2, 15881), "-b 8"},
                    BoundaryCase{"At11kFrom44k", Wav16(44100, 1, 11521), "-b 8 --resample 11.025"},
                    BoundaryCase{"At12kFrom16k", Wav16(16000, 1, 10753), "-b 8 --resample 12"},
                    BoundaryCase{"At16kFrom44k", Wav16(44100, 2, 11116), "-b 32"},
                    BoundaryCase{"At22kFrom44k", Wav16(44100, 2, 10369), "-b 48"},
                    BoundaryCase{"At24kFrom32k", Wav16(32000, 1, 10753), "-b 40"},
                    BoundaryCase{"At32kFrom44k", Wav16(44100, 2, 11115), "-b 32 --resample 32"},
                    BoundaryCase{"At44kFrom48k", Wav16(48000, 2, 10032), "-b 32 --resample 44.1"},
                    BoundaryCase{"At48kFrom32k", Wav16(32000, 1, 10753), "-b 32 --resample 48"},
                    BoundaryCase{"At12kFrom8k", Wav16(8000, 1, 10369), "-b 8 --resample 12"},
                    BoundaryCase{"At8kNotResampled", Wav16(8000, 1, 10369), "-b 8"}),
    [](const testing::TestParamInfo<BoundaryCase>& row) { return row.param.name; });

// A gapless output is decoded as long as the encoder's count says, and agrees with the source
// within a quarter of a frame (288 samples at 44.1 kHz): its tag's delay or padding moved by 284
// samples either way still passes the length, by 292 it does not. A moved padding only trims the
// end, so the rest still matches; a moved delay puts the whole sound out of step, which the
// comparison after the length sees.
TEST_F(JudgeOutputTest, GaplessLengthWithinAQuarterFrame) {
    const std::string source = dir_.File("source.wav");
    WriteSoundFile(source, Tone());
    const std::string mp3 = Encode("-b 128", source);
    ASSERT_NE(TagAt(mp3), std::string::npos);
    const struct {
        int delay;
        int padding;
        Verdict verdict;
    } kCases[] = {
        {0, 0, Verdict::Matches},         {0, 284, Verdict::Matches},
        {0, -284, Verdict::Matches},      {0, 292, Verdict::Shorter},
        {0, -292, Verdict::Longer},       {284, 0, Verdict::SoundDiffers},
        {-284, 0, Verdict::SoundDiffers}, {292, 0, Verdict::Shorter},
        {-292, 0, Verdict::Longer},       {146, 146, Verdict::Shorter},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("delay changed by " + std::to_string(c.delay) + ", padding by " +
                     std::to_string(c.padding));
        EXPECT_EQ(Judge(source, WithGapsChangedBy(mp3, c.delay, c.padding)), c.verdict);
    }
}

// The encoder lifts a float source to full scale, by -20 log10 of its peak: 2.85 dB from 0.72 of
// it is within the tolerance of 3 dB, 3.1 dB from 0.7, 4.4 dB from 0.6 and 6.0 dB from 0.5 are
// not.
TEST_F(JudgeOutputTest, FloatSourceLiftedByTheEncoder) {
    const struct {
        const char* name;
        double peak;
        Verdict verdict;
    } kCases[] = {
        {"Peak099", 0.99, Verdict::Matches},      {"Peak072", 0.72, Verdict::Matches},
        {"Peak070", 0.70, Verdict::LevelDiffers}, {"Peak060", 0.60, Verdict::LevelDiffers},
        {"Peak050", 0.50, Verdict::LevelDiffers},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir_.File("source.wav");
        WriteSoundFile(source, Kind(kWav | SF_FORMAT_FLOAT, c.peak));
        EXPECT_EQ(Judge(source, Encode(kDefaults, source)), c.verdict);
    }
}

// A tone whose level is `dbfs` over its samples.
SoundFile QuietTone(double dbfs) {
    SoundFile file = Tone();
    file.level = std::sqrt(2.0) * std::pow(10.0, dbfs / 20);
    return file;
}

SoundFile Dither() {
    SoundFile file = Tone();
    file.level = 0;
    file.noise = 1.0 / 32768;
    return file;
}

// Quieter than -70 dBFS is silence, and two silences are equal. A track of 1-LSB dither (near
// -95 dBFS) matches its MP3 at any bitrate, though at a low one the encoder leaves little or
// nothing of it. Held against the MP3 of pure silence, a source below the floor matches and one
// a tolerance above it does not.
TEST_F(JudgeOutputTest, NearSilenceIsSilence) {
    const std::string silent = dir_.File("silent.wav");
    SoundFile silence = Tone();
    silence.level = 0;
    WriteSoundFile(silent, silence);
    const std::string mp3OfSilence = Encode(kDefaults, silent);
    const struct {
        const char* name;
        SoundFile source;
        const char* options;  // nullptr: held against the MP3 of silence
        Verdict verdict;
    } kCases[] = {
        {"DitherAtCbr8", Dither(), "-b 8", Verdict::Matches},
        {"DitherAtCbr32", Dither(), "-b 32", Verdict::Matches},
        {"DitherAtCbr64", Dither(), "-b 64", Verdict::Matches},
        {"DitherAtCbr320", Dither(), "-b 320", Verdict::Matches},
        {"DitherAtWindowDefaults", Dither(), kDefaults, Verdict::Matches},
        {"Tone80BelowAgainstSilence", QuietTone(-80), nullptr, Verdict::Matches},
        {"Tone74BelowAgainstSilence", QuietTone(-74), nullptr, Verdict::Matches},
        {"Tone66BelowAgainstSilence", QuietTone(-66), nullptr, Verdict::LevelDiffers},
        {"Tone60BelowAgainstSilence", QuietTone(-60), nullptr, Verdict::LevelDiffers},
        {"Tone66BelowAtCbr8", QuietTone(-66), "-b 8", Verdict::Matches},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir_.File("source.wav");
        WriteSoundFile(source, c.source);
        EXPECT_EQ(Judge(source, c.options ? Encode(c.options, source) : mp3OfSilence), c.verdict);
    }
}

SoundFile Channels(double otherChannels) {
    SoundFile file = Tone();
    file.otherChannels = otherChannels;
    return file;
}

// A mono output carries the channels' average, as the encoder mixes them down, and its level is
// held against that: 3 dB under the stereo level with one channel silent, silence in opposite
// phase. The mix of one silent channel is 6 dB under that of two equal ones.
TEST_F(JudgeOutputTest, MonoOutputOfAStereoSource) {
    const char* const mono = "-m m -h -v -V 0 -p";
    const struct {
        const char* name;
        SoundFile encoded;
        SoundFile judged;
        const char* options;
        Verdict verdict;
    } kCases[] = {
        {"EqualChannels", Channels(1), Channels(1), mono, Verdict::Matches},
        {"UnequalChannels", Channels(0.3), Channels(0.3), mono, Verdict::Matches},
        {"OneSilentChannel", Channels(0), Channels(0), mono, Verdict::Matches},
        {"OneSilentChannelAtCbr8", Channels(0), Channels(0), "-m m -b 8", Verdict::Matches},
        {"OppositePhase", Channels(-1), Channels(-1), mono, Verdict::Matches},
        {"UnequalInOppositePhase", Channels(-0.5), Channels(-0.5), mono, Verdict::Matches},
        {"OneSilentAgainstTwoEqual", Channels(0), Channels(1), mono, Verdict::LevelDiffers},
        {"OppositeAgainstEqual", Channels(-1), Channels(1), mono, Verdict::LevelDiffers},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir_.File("source.wav");
        WriteSoundFile(source, c.encoded);
        const std::string mp3 = Encode(c.options, source);
        WriteSoundFile(source, c.judged);
        EXPECT_EQ(Judge(source, mp3), c.verdict);
    }
}

// Chunks are padded to an even size. A writer that leaves the pad byte out after the sound still
// has its sound found; one that leaves it out before the sound does not, and the encoder reads
// more than the sound there.
TEST_F(JudgeOutputTest, OddSizedChunks) {
    constexpr long kFrames = 30011;
    const std::string stereo = FormatChunk(2, 44100, 16);
    const std::string mono8 = FormatChunk(1, 44100, 8);
    const std::string list = Chunk("LIST", std::string("INFOINAM\x04\0\0\0abc\0", 16));
    const struct {
        const char* name;
        std::string bytes;
        Verdict verdict;
    } kCases[] = {
        {"OddChunkBeforePadded",
         WaveFile(stereo + Chunk("junk", "abc") + Chunk("data", ToneBytes(kFrames, 2, 16))),
         Verdict::Matches},
        {"OddChunkBeforeUnpadded",
         WaveFile(stereo + Chunk("junk", "abc", false) + Chunk("data", ToneBytes(kFrames, 2, 16))),
         Verdict::SourceUnreadable},
        {"OddSoundPaddedThenList", WaveFile(mono8 + Chunk("data", ToneBytes(kFrames, 1, 8)) + list),
         Verdict::Matches},
        {"OddSoundUnpaddedThenList",
         WaveFile(mono8 + Chunk("data", ToneBytes(kFrames, 1, 8), false) + list), Verdict::Matches},
        {"OddSoundUnpaddedAtTheEnd",
         WaveFile(mono8 + Chunk("data", ToneBytes(kFrames, 1, 8), false)), Verdict::Matches},
        {"OddChunkAfterUnpadded",
         WaveFile(stereo + Chunk("data", ToneBytes(kFrames, 2, 16)) + Chunk("junk", "abc", false)),
         Verdict::Matches},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string source = dir_.Write("source.wav", c.bytes);
        EXPECT_EQ(Judge(source, Encode(kDefaults, source)), c.verdict);
    }
}

}  // namespace
