#include "Mp3FrameCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <vector>

#include "RunLame.h"
#include "TempDir.h"
#include "TmpfsMount.h"
#include "WavWriter.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string TextOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The real encoder's output for a tone of `format`, made in `dir`.
Bytes Encode(const TempDir& dir, const WavFormat& format, const std::string& options) {
    const std::string wav = dir.File("tone.wav");
    const std::string mp3 = dir.File("tone.mp3");
    WriteWav(wav, format);
    EXPECT_EQ(RunLame(options, wav, mp3), 0);
    return BytesOf(ReadFile(mp3));
}

bool EndsInId3v1(const Bytes& bytes) {
    return bytes.size() >= 128 && TextOf(Bytes(bytes.end() - 128, bytes.end() - 125)) == "TAG";
}

struct EncodingCase {
    const char* name;
    WavFormat wav;
    const char* options;
    bool id3v2 = false;
    bool id3v1 = false;
};

void PrintTo(const EncodingCase& c, std::ostream* out) {
    *out << c.name;
}

class Mp3FrameCheckEncoding : public testing::TestWithParam<EncodingCase> {};

// A cut anywhere must be seen, including one on a frame boundary: the tag frame's count tells
// that frames are missing. Cutting where an ID3v1 tag starts leaves a whole MP3 without it.
TEST_P(Mp3FrameCheckEncoding, WholeFilePassesAndEveryCutFails) {
    const EncodingCase& c = GetParam();
    TempDir dir;
    const Bytes mp3 = Encode(dir, c.wav, c.options);
    ASSERT_FALSE(mp3.empty());
    ASSERT_EQ(TextOf(Bytes(mp3.begin(), mp3.begin() + 3)) == "ID3", c.id3v2);
    ASSERT_EQ(EndsInId3v1(mp3), c.id3v1);

    EXPECT_TRUE(IsWholeMp3File(dir.File("tone.mp3")));
    EXPECT_TRUE(IsWholeMp3(mp3));
    std::vector<std::size_t> passingCuts;
    for (std::size_t size = 0; size < mp3.size(); ++size) {
        if (IsWholeMp3(std::span(mp3).first(size))) {
            passingCuts.push_back(size);
        }
    }
    const std::vector<std::size_t> tagStart = {mp3.size() - 128};
    EXPECT_EQ(passingCuts, c.id3v1 ? tagStart : std::vector<std::size_t>{});
}

const WavFormat kStereo44{.sampleRate = 44100, .channels = 2};
const WavFormat kMono48{.sampleRate = 48000, .channels = 1};
const WavFormat kStereo32{.sampleRate = 32000, .channels = 2};
const WavFormat kMono44{.sampleRate = 44100, .channels = 1};

// At 40 kbps or less in MPEG2 mono the encoder leaves out its tag frame (it does not fit), so
// a cut on a frame boundary could not be seen there; the MPEG2 rows use bitrates that hold it.
INSTANTIATE_TEST_SUITE_P(
    RealEncoder, Mp3FrameCheckEncoding,
    testing::Values(EncodingCase{"CbrStereo44k", kStereo44, ""},
                    EncodingCase{"VbrStereo44k", kStereo44, "-V2"},
                    EncodingCase{"CbrMono48k", kMono48, "-b 96"},
                    EncodingCase{"VbrMono48k", kMono48, "-V4"},
                    EncodingCase{"CbrStereo32k", kStereo32, "-b 64"},
                    EncodingCase{"VbrStereo32k", kStereo32, "-V0"},
                    EncodingCase{"CbrStereo22k", kStereo44, "--resample 22.05 -b 64"},
                    EncodingCase{"VbrMono24k", kMono48, "--resample 24 -V5"},
                    EncodingCase{"CbrMono16k", kMono44, "--resample 16 -b 48"},
                    EncodingCase{"VbrStereo16k", kStereo44, "--resample 16 -V3"},
                    EncodingCase{"CbrStereo11k", kStereo44, "--resample 11.025 -b 32"},
                    EncodingCase{"VbrMono8k", kMono48, "--resample 8 -V6"},
                    EncodingCase{"CrcProtected", kStereo44, "-p"},
                    EncodingCase{"Id3v2AndId3v1", kStereo44, "--add-id3v2 --tt title", true, true},
                    EncodingCase{"Id3v1Only", kStereo44, "--id3v1-only --tt title", false, true},
                    EncodingCase{"Id3v2Only", kStereo44, "--id3v2-only --tt title", true, false}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

// At 8 kbps the encoder writes no tag frame, so only the frames themselves tell a cut: one
// through a frame fails, one between frames passes (the read-back's frame count sees those).
TEST(Mp3FrameCheckTagless, EveryCutThroughAFrameFails) {
    constexpr std::size_t kFrame = 72;  // 8 kbps at 8 kHz, never padded
    TempDir dir;
    const Bytes mp3 =
        Encode(dir, {.sampleRate = 8000, .channels = 1, .milliseconds = 1000}, "-b 8");
    ASSERT_EQ(mp3.size() % kFrame, 0u);
    ASSERT_EQ(TextOf(Bytes(mp3.begin() + 4, mp3.begin() + kFrame)).find("Info"), std::string::npos);
    EXPECT_TRUE(IsWholeMp3(mp3));
    std::vector<std::size_t> passingCuts;
    std::vector<std::size_t> frameEnds;
    for (std::size_t size = 0; size < mp3.size(); ++size) {
        if (IsWholeMp3(std::span(mp3).first(size))) {
            passingCuts.push_back(size);
        }
        if (size > 0 && size % kFrame == 0) {
            frameEnds.push_back(size);
        }
    }
    EXPECT_EQ(passingCuts, frameEnds);
}

// Two real CBR files whose frames are never padded, so every frame starts at a known offset.
class Mp3FrameCheckDamage : public testing::Test {
  protected:
    static constexpr std::size_t kFrame48 = 384;  // 128 kbps at 48 kHz
    static constexpr std::size_t kFrame32 = 576;  // 128 kbps at 32 kHz

    static void SetUpTestSuite() {
        const TempDir dir;
        at48_ = new Bytes(Encode(dir, {.sampleRate = 48000, .channels = 2}, "-b 128"));
        at32_ = new Bytes(Encode(dir, kStereo32, "-b 128"));
    }
    static void TearDownTestSuite() {
        delete at48_;
        delete at32_;
    }

    static Bytes* at48_;
    static Bytes* at32_;
};

Bytes* Mp3FrameCheckDamage::at48_ = nullptr;
Bytes* Mp3FrameCheckDamage::at32_ = nullptr;

// Each bends the tag frame, the second frame (the first after the tag frame) or the end of the
// file.
TEST_F(Mp3FrameCheckDamage, BentFilesFail) {
    ASSERT_EQ(at48_->size() % kFrame48, 0u);
    ASSERT_EQ(at32_->size() % kFrame32, 0u);
    ASSERT_TRUE(IsWholeMp3(*at48_));
    struct Damage {
        const char* name;
        std::function<void(Bytes&)> bend;
    };
    const auto setHeaderBits = [](std::size_t byte, unsigned char mask, unsigned char bits) {
        return [=](Bytes& b) { b[kFrame48 + byte] = (b[kFrame48 + byte] & ~mask) | bits; };
    };
    const std::vector<Damage> damages = {
        {"TextAppended",
         [](Bytes& b) {
             b.insert(b.end(), {'g', 'a', 'r', 'b', 'a', 'g', 'e'});
         }},
        {"ZeroByteAppended", [](Bytes& b) { b.push_back(0); }},
        {"LastFrameRepeated",
         [](Bytes& b) {
             const Bytes last(b.end() - kFrame48, b.end());
             b.insert(b.end(), last.begin(), last.end());
         }},
        {"FreeFormatBitrate", setHeaderBits(2, 0xF0, 0x00)},
        {"ReservedBitrate", setHeaderBits(2, 0xF0, 0xF0)},
        {"ReservedSampleRate", setHeaderBits(2, 0x0C, 0x0C)},
        {"ReservedVersion", setHeaderBits(1, 0x18, 0x08)},
        {"LayerTwo", setHeaderBits(1, 0x06, 0x04)},
        {"ReservedEmphasis", setHeaderBits(3, 0x03, 0x02)},
        {"SyncLost", setHeaderBits(0, 0xFF, 0x7F)},
        // As the encoder leaves its tag frame when the disk is full at the end: the header, then
        // zeros, which would otherwise count as an audio frame.
        {"TagFrameLeftUnfilled",
         [](Bytes& b) { std::fill(b.begin() + 4, b.begin() + kFrame48, 0); }},
        // One whole frame of another sample rate in place of one: the count still matches.
        {"FrameOfAnotherRate",
         [](Bytes& b) {
             b.erase(b.begin() + kFrame48, b.begin() + 2 * kFrame48);
             b.insert(b.begin() + kFrame48, at32_->begin() + kFrame32,
                      at32_->begin() + 2 * kFrame32);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Bytes bent = *at48_;
        damage.bend(bent);
        EXPECT_FALSE(IsWholeMp3(bent));
    }
}

// A tag's header or footer: its name, version 4.0, the flags and the body's size in four bytes
// of seven bits each, the highest first.
Bytes TagEnd(const char (&name)[4], unsigned char flags, std::size_t bodyBytes) {
    const auto sizeByte = [bodyBytes](int shift) {
        return static_cast<unsigned char>((bodyBytes >> shift) & 0x7F);
    };
    return {static_cast<unsigned char>(name[0]),
            static_cast<unsigned char>(name[1]),
            static_cast<unsigned char>(name[2]),
            4,
            0,
            flags,
            sizeByte(21),
            sizeByte(14),
            sizeByte(7),
            sizeByte(0)};
}

// Made at its full size and filled in: GCC 12 at -O2 takes a small vector grown by resize() or
// insert() for a copy past its end (-Warray-bounds).
Bytes Id3v2Tag(unsigned char flags, std::size_t bodyBytes, bool footer) {
    const Bytes header = TagEnd("ID3", flags, bodyBytes);
    Bytes tag(header.size() * (footer ? 2 : 1) + bodyBytes, 0);
    std::copy(header.begin(), header.end(), tag.begin());
    if (footer) {
        const Bytes end = TagEnd("3DI", flags, bodyBytes);
        std::copy(end.begin(), end.end(), tag.end() - static_cast<std::ptrdiff_t>(end.size()));
    }
    return tag;
}

// A size whose last byte reads 148, top bit set, as a tag's seven-bit size bytes never are.
Bytes NotSyncSafeTag() {
    Bytes tag = Id3v2Tag(0, 148, false);
    tag[8] = 0;
    tag[9] = 148;
    return tag;
}

// The encoder writes no ID3v2 footer, so the tags in front are made here.
TEST_F(Mp3FrameCheckDamage, Id3v2TagInFront) {
    constexpr unsigned char kFooterFlag = 0x10;
    struct Front {
        const char* name;
        Bytes tag;
        bool whole;
    };
    const std::vector<Front> fronts = {
        {"WithoutFooter", Id3v2Tag(0, 20, false), true},
        {"WithFooter", Id3v2Tag(kFooterFlag, 20, true), true},
        {"FooterFlagButNoFooter", Id3v2Tag(kFooterFlag, 20, false), false},
        {"FooterWithoutFlag", Id3v2Tag(0, 20, true), false},
        // From 128 bytes on, the size takes more than its last byte.
        {"OfExactly128Bytes", Id3v2Tag(0, 128, false), true},
        {"OfSomeKilobytes", Id3v2Tag(0, 5129, false), true},
        {"OverTwoMegabytes", Id3v2Tag(0, (std::size_t{1} << 21) + 3, false), true},
        {"SizeNotSyncSafe", NotSyncSafeTag(), false},
    };
    for (const Front& front : fronts) {
        SCOPED_TRACE(front.name);
        Bytes file = front.tag;
        file.insert(file.end(), at48_->begin(), at48_->end());
        EXPECT_EQ(IsWholeMp3(file), front.whole);
    }
}

// What may stand at the produced name when the encoder read no sound at all.
TEST(Mp3FrameCheckFile, NoMp3Fails) {
    TempDir dir;
    std::mt19937 random(1);
    std::string noise(4096, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random());
    }
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0666), 0);
    std::filesystem::create_directory(dir.File("folder"));
    const std::vector<std::pair<const char*, std::string>> paths = {
        {"RandomBytes", dir.Write("noise.mp3", noise)},
        {"TextFile", dir.Write("text.mp3", "This is no sound at all.\n")},
        {"EmptyFile", dir.Write("empty.mp3", "")},
        {"Missing", dir.File("missing.mp3")},
        {"Folder", dir.File("folder")},
        {"FifoWithoutWriter", dir.File("fifo")},
    };
    for (const auto& [name, path] : paths) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsWholeMp3File(path));
    }
}

// A file longer than the reader's window is walked across its refills, and a file cut there
// is seen as cut.
TEST(Mp3FrameCheckFile, LongFileWalkedInPieces) {
    TempDir dir;
    const Bytes mp3 = Encode(dir, {.sampleRate = 44100, .channels = 2, .milliseconds = 6000}, "");
    ASSERT_GT(mp3.size(), 65537u);
    EXPECT_TRUE(IsWholeMp3File(dir.File("tone.mp3")));
    for (const std::size_t size : {std::size_t{65536}, std::size_t{65537}, mp3.size() - 1}) {
        SCOPED_TRACE(size);
        const std::string cut = dir.Write("cut.mp3", TextOf(mp3));
        std::filesystem::resize_file(cut, size);
        EXPECT_FALSE(IsWholeMp3File(cut));
    }
}

// On a disk a few KB too small the encoder loses its last frames yet exits 0: the case the
// check exists for.
TEST(Mp3FrameCheckFile, OutputCutByFullDiskFails) {
    constexpr std::size_t kPage = 4096;
    TempDir dir;
    const WavFormat fiveSeconds{.sampleRate = 44100, .channels = 2, .milliseconds = 5000};
    const std::size_t wholeSize = Encode(dir, fiveSeconds, "").size();
    const std::size_t diskSize = wholeSize / kPage * kPage;
    TmpfsMount disk(dir.File("disk"), std::to_string(diskSize));
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    const std::string cut = disk.Path() + "/tone.mp3";
    ASSERT_EQ(RunLame("", dir.File("tone.wav"), cut), 0);
    ASSERT_LT(std::filesystem::file_size(cut), wholeSize);
    EXPECT_FALSE(IsWholeMp3File(cut));
}

}  // namespace
