// Whole batches with "replace original" checked, judged by the read-back: a source whose MP3
// would lose sound or level stays beside it, a match that is no regular file is never opened, a
// disk that fills at the tail keeps the source unless the MP3 is whole, and ordinary sources are
// still replaced by MP3s of all their sound.
#include <fcntl.h>
#include <sndfile.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "DiskCase.h"
#include "FullDiskSweep.h"
#include "Mp3Decoder.h"
#include "RealBatchTest.h"
#include "RunLame.h"
#include "Scripts.h"
#include "SoundFileWriter.h"
#include "SoundKinds.h"
#include "TmpfsMount.h"
#include "WavWriter.h"

void PrintTo(const FinishedFile& file, std::ostream* out) {
    *out << file.name << ": result " << static_cast<int>(file.result);
}

namespace {

constexpr int kWav = SF_FORMAT_WAV;
constexpr int kWavEx = SF_FORMAT_WAVEX;

// 0.68 s of a stereo tone: a length that lands on no frame boundary at any rate.
SoundFile Tone(int format = kWav | SF_FORMAT_PCM_16, double level = 0.3) {
    return {.format = format, .sampleRate = 44100, .channels = 2, .frames = 30011, .level = level};
}

// 1.5 s under the writer's plain header, its RIFF size set to `riffSize` (nullopt keeps the true
// one) and its data size to what `data` makes of the true one: the header of a recorder that
// crashed, or of a careless editor.
std::function<void(const std::string&)> BentHeader(
    std::optional<std::uint32_t> riffSize, std::function<std::uint32_t(std::uint32_t)> data) {
    return [=](const std::string& path) {
        WriteWav(path, {.sampleRate = 44100, .channels = 2, .milliseconds = 1500});
        std::string wav = ReadFile(path);
        if (riffSize) {
            PutLittleEndian32(wav, kWavRiffSizeAt, *riffSize);
        }
        PutLittleEndian32(wav, kWavDataSizeAt,
                          data(static_cast<std::uint32_t>(wav.size() - kWavHeaderBytes)));
        std::ofstream(path, std::ios::binary) << wav;
    };
}

SoundFile Aiff() {
    return {.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16, .frames = 132300, .level = 0.3};
}

std::function<void(const std::string&)> Sound(const SoundFile& file) {
    return [=](const std::string& path) { WriteSoundFile(path, file); };
}

std::set<std::string> NamesIn(const std::map<std::string, std::string>& contents) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : contents) {
        names.insert(name);
    }
    return names;
}

struct KeepCase {
    const char* name;
    std::function<void(const std::string&)> write;
    FileResult result;
    // The encoder's output stays under its produced name beside the source; an empty one goes.
    bool outputKept = true;
    const char* encoderScript = nullptr;  // instead of the real encoder
};

void PrintTo(const KeepCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadBackKeeps : public RealBatchTest, public testing::WithParamInterface<KeepCase> {};

TEST_P(ReadBackKeeps, TheSourceStaysBesideWhatTheEncoderMadeOfIt) {
    const std::string source = dir_.File("song.wav");
    GetParam().write(source);
    const std::string original = ReadFile(source);
    if (GetParam().encoderScript) {
        host_.command = CommandLine::Command(
            WriteScript(scratch_.File("encoder"), GetParam().encoderScript), " -m s");
    }
    host_.replaceOriginal = true;
    RunBatch(source);

    const std::vector<FinishedFile> files = {{"song.wav", GetParam().result}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
    const std::map<std::string, std::string> left = FolderContents(dir_.Path());
    std::set<std::string> names = {"song.wav"};
    if (GetParam().outputKept) {
        names.insert("song.wav.mp3");
        EXPECT_GT(left.contains("song.wav.mp3") ? left.at("song.wav.mp3").size() : 0, 0u);
    }
    EXPECT_EQ(NamesIn(left), names);
    EXPECT_TRUE(left.contains("song.wav") && left.at("song.wav") == original)
        << "the source changed";
    EXPECT_TRUE(host_.eraseFailures.empty());
}

// The encoder takes an understating header at its word and encodes only what it claims; it
// scales a float source to full scale, so a tone at -20 dBFS comes out 20 dB too loud, and one at
// 0.7 of full scale 3.1 dB.
INSTANTIATE_TEST_SUITE_P(
    RealEncoder, ReadBackKeeps,
    testing::Values(
        KeepCase{"SizesZero", BentHeader(0, [](std::uint32_t) { return 0u; }),
                 FileResult::Mp3Shorter},
        KeepCase{"DataSizeAQuarter",
                 BentHeader(std::nullopt, [](std::uint32_t bytes) { return bytes / 4; }),
                 FileResult::Mp3Shorter},
        KeepCase{"Float32", Sound(Tone(kWav | SF_FORMAT_FLOAT, 0.1)), FileResult::LevelDiffers},
        KeepCase{"Float64", Sound(Tone(kWav | SF_FORMAT_DOUBLE, 0.1)), FileResult::LevelDiffers},
        // Lifted by 3.1 dB, just past the tolerance.
        KeepCase{"Float32AtSevenTenths", Sound(Tone(kWav | SF_FORMAT_FLOAT, 0.7)),
                 FileResult::LevelDiffers},
        KeepCase{"ExtensibleFloat32", Sound(Tone(kWavEx | SF_FORMAT_FLOAT, 0.1)),
                 FileResult::LevelDiffers},
        KeepCase{"ExtensibleFloat64", Sound(Tone(kWavEx | SF_FORMAT_DOUBLE, 0.1)),
                 FileResult::LevelDiffers},
        // An encoder that ends with 0 and writes nothing leaves no empty file to block the
        // next batch's run of the same source.
        KeepCase{"EmptyOutputAfterExitZero", Sound(Tone()), FileResult::NotWholeMp3, false,
                 "exit 0"},
        // Headers that hide the sound their bytes hold: the encoder makes an MP3 of nothing, or
        // a blip, of three seconds.
        KeepCase{"AiffSoundOffsetPastItsChunk", Patched(Aiff(), "SSND", 8, "\xFF\xFF\xFF\xF0"),
                 FileResult::HeaderDamaged},
        KeepCase{"AiffRateInfinite",
                 Patched(Aiff(), "COMM", 16, std::string("\x7F\xFF\x80\0\0\0\0\0\0\0", 10)),
                 FileResult::HeaderDamaged},
        KeepCase{"AiffRateNotANumber",
                 Patched(Aiff(), "COMM", 16, std::string("\x7F\xFF\xC0\0\0\0\0\0\0\0", 10)),
                 FileResult::HeaderDamaged},
        // 8 MHz in the rate field of the format chunk.
        KeepCase{"WavRateOfEightMegahertz",
                 Patched({.format = kWav | SF_FORMAT_PCM_16, .frames = 132300}, "fmt ", 12,
                         std::string("\x00\x12\x7A\x00", 4)),
                 FileResult::HeaderDamaged}),
    [](const testing::TestParamInfo<KeepCase>& row) { return row.param.name; });

// The names opened in a folder, told by the kernel as each open completes.
class OpenWatch {
  public:
    explicit OpenWatch(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    }
    ~OpenWatch() { close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Every name opened since the last call.
    std::set<std::string> Opened() {
        std::set<std::string> names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0) {
                    names.insert(event->name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

  private:
    int fd_;
};

using ReadBackSafetyTest = RealBatchTest;

// The encoder would block on the FIFO for good, and make an MP3 of nothing of the device (with
// /dev/null's numbers) and of the folder. None of them is opened, and the batch goes on past
// them.
TEST_F(ReadBackSafetyTest, AFolderBatchNeverOpensWhatIsNoRegularFile) {
    AddWav("a.wav");
    AddWav("c.wav");
    ASSERT_EQ(mkfifo(dir_.File("b.wav").c_str(), 0644), 0);
    if (mknod(dir_.File("d.wav").c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "making a device node needs root";
    }
    std::filesystem::create_directory(dir_.File("x.wav"));
    OpenWatch opens(dir_.Path());
    host_.replaceOriginal = true;
    RunBatch(dir_.File("*.wav"));

    // A writer that will not wait finds no reader: nothing is left blocked in opening the FIFO.
    // Should one be, this lets it go on, reading an end at once.
    const int writer = open(dir_.File("b.wav").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_EQ(writer, -1) << "the FIFO is being opened";
    if (writer >= 0) {
        close(writer);
    }
    const std::set<std::string> opened = opens.Opened();
    for (const char* name : {"b.wav", "d.wav", "x.wav"}) {
        EXPECT_FALSE(opened.contains(name)) << name;
    }
    EXPECT_TRUE(opened.contains("a.wav"));
    const std::vector<FinishedFile> files = {{"a.wav", FileResult::Converted},
                                             {"b.wav", FileResult::NotRegularFile},
                                             {"c.wav", FileResult::Converted},
                                             {"d.wav", FileResult::NotRegularFile},
                                             {"x.wav", FileResult::NotRegularFile}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
    std::map<std::string, std::string> left = FolderContents(dir_.Path());
    for (const char* name : {"a.mp3", "c.mp3"}) {
        ExpectValidMp3(dir_.File(name));
        left.erase(name);
    }
    EXPECT_EQ(left,
              (std::map<std::string, std::string>{{"b.wav", "|"}, {"d.wav", "?"}, {"x.wav", "/"}}));
}

class ReadBackFullDisk : public RealBatchTest, public testing::WithParamInterface<DiskCase> {};

// The encoder on an ext4 disk that fills at the tail, one batch a free size from a few blocks
// short of its output's size to a block more: it loses frames, a frame's tail or its tag's
// update, and often exits 0. Only an MP3 as whole as the one made on a roomy disk may take the
// final name and let the source go; anything less stays under its produced name, an empty one
// not at all.
TEST_P(ReadBackFullDisk, TheSourceStaysUnlessTheMp3IsWhole) {
    FullDiskSweep sweep(scratch_, dir_.File("disk"), GetParam());
    if (!sweep.Mounted()) {
        GTEST_SKIP() << "making and mounting an ext4 image needs root";
    }
    host_.command = CommandLine::Command("lame", std::string(" ") + GetParam().options);
    host_.replaceOriginal = true;
    const std::string source = sweep.DiskPath() + "/song.wav";
    const auto clear = [&] {
        for (const char* name : {"song.wav", "song.wav.mp3", "song.mp3"}) {
            std::filesystem::remove(sweep.DiskPath() + "/" + name);
        }
        dir_.Write("disk/song.wav", sweep.SourceBytes());
    };
    sweep.Run(clear, [&] {
        RunBatchFast(source);

        std::map<std::string, std::string> left = FolderContents(sweep.DiskPath());
        left.erase("filler");
        left.erase("lost+found");
        const FileResult result = host_.endedBatches.back().at(0).result;
        if (left.contains("song.mp3")) {
            EXPECT_EQ(left, (std::map<std::string, std::string>{{"song.mp3", sweep.Whole()}}));
            EXPECT_EQ(result, FileResult::Converted);
            return true;
        }
        EXPECT_NE(result, FileResult::Converted);
        EXPECT_EQ(left.at("song.wav"), sweep.SourceBytes());
        left.erase("song.wav");
        // A cut output keeps its produced name; an empty one is removed.
        if (left.contains("song.wav.mp3")) {
            EXPECT_GT(left.at("song.wav.mp3").size(), 0u);
            EXPECT_NE(left.at("song.wav.mp3"), sweep.Whole());
            left.erase("song.wav.mp3");
        }
        EXPECT_TRUE(left.empty());
        return false;
    });
}

// Frames of 384 bytes at 48 kHz and 128 kbps meet the disk's 1 KiB blocks every 3 KiB, so some
// runs lose exactly whole frames; at 8 kbps there is no tag frame to tell the count.
INSTANTIATE_TEST_SUITE_P(RealEncoder, ReadBackFullDisk,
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
                                                   .frames = 16000}},
                                         DiskCase{"WindowDefaults", "-m s -h -v -V 0 -p", Tone()}),
                         [](const testing::TestParamInfo<DiskCase>& row) {
                             return row.param.name;
                         });

struct ReplaceCase {
    const char* name;
    const char* fileName;
    SoundFile source;
    const char* options = " -m s -h -v -V 0 -p";
    // Without a tag frame the decoder plays the encoder's delay and padding too.
    bool tagged = true;
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadBackReplaces : public RealBatchTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReadBackReplaces, TheSourceGivesWayToAnMp3OfAllItsSound) {
    const ReplaceCase& c = GetParam();
    const std::string source = dir_.File(c.fileName);
    WriteSoundFile(source, c.source);
    host_.command = CommandLine::Command("lame", c.options);
    host_.replaceOriginal = true;
    RunBatch(source);

    const std::vector<FinishedFile> files = {{c.fileName, FileResult::Converted}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
    const std::map<std::string, std::string> left = FolderContents(dir_.Path());
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(left.contains("song.mp3"));
    const double seconds = static_cast<double>(c.source.frames) / c.source.sampleRate;
    const double decoded = DecodedSeconds(dir_.File("song.mp3"), scratch_.File("decoded.wav"));
    // A frame of 1152 samples at 44.1 kHz is 26 ms; one of 576 at 8 kHz, 72 ms. Untagged, the
    // encoder's delay and least padding (576 samples each) are played, rounded up to a frame.
    if (c.tagged) {
        EXPECT_NEAR(decoded, seconds, 0.010);
    } else {
        EXPECT_GE(decoded, seconds + 1152.0 / 8000);
        EXPECT_LT(decoded, seconds + (1152.0 + 576) / 8000);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RealEncoder, ReadBackReplaces,
    testing::Values(
        ReplaceCase{"Pcm16ListAfterSound",
                    "song.wav",
                    {.format = kWav | SF_FORMAT_PCM_16, .frames = 30011, .listAfterSound = true}},
        ReplaceCase{"Pcm24", "song.wav", Tone(kWav | SF_FORMAT_PCM_24)},
        ReplaceCase{"Aiff", "song.aif", Tone(SF_FORMAT_AIFF | SF_FORMAT_PCM_16)},
        // The final name takes the place of the source's own extension, whatever its length.
        ReplaceCase{"FourLetterExtension", "song.aiff", Tone(SF_FORMAT_AIFF | SF_FORMAT_PCM_16)},
        ReplaceCase{"NoExtension", "song", Tone()},
        // Sounds that take decoding, which the encoder reads through libsndfile too.
        // Their lengths fill whole blocks of 2041 and 2036 frames, as libsndfile writes them.
        ReplaceCase{"ImaAdpcm",
                    "song.wav",
                    {.format = kWav | SF_FORMAT_IMA_ADPCM, .frames = 15 * 2041, .level = 0.3}},
        ReplaceCase{"MsAdpcm",
                    "song.wav",
                    {.format = kWav | SF_FORMAT_MS_ADPCM, .frames = 15 * 2036, .level = 0.3}},
        ReplaceCase{"Gsm610",
                    "song.wav",
                    {.format = kWav | SF_FORMAT_GSM610,
                     .sampleRate = 8000,
                     .channels = 1,
                     .frames = 16000}},
        ReplaceCase{
            "Mono8k",
            "song.wav",
            {.format = kWav | SF_FORMAT_PCM_16, .sampleRate = 8000, .channels = 1, .frames = 5441}},
        ReplaceCase{"Cbr8", "song.wav", Tone(), " -b 8", false},
        ReplaceCase{"Cbr128At48k",
                    "song.wav",
                    {.format = kWav | SF_FORMAT_PCM_16,
                     .sampleRate = 48000,
                     .channels = 2,
                     .frames = 33337},
                    " -b 128"}),
    [](const testing::TestParamInfo<ReplaceCase>& row) { return row.param.name; });

constexpr FileResult kSound = FileResult::SoundDiffers;
constexpr FileResult kLevel = FileResult::LevelDiffers;

struct DamageCase {
    const char* name;
    const char* damage;  // as the damaging encoder takes it
    // At the window's settings, at 32 kbps and in mono: the level rule keeps what lost much of
    // the sound's power (a channel, two seconds, or white noise's highs under a low lowpass),
    // the comparison all else, from the second it names.
    std::array<FileResult, 3> results;
    std::uint32_t from = 0;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadBackRefusesDamage : public RealBatchTest,
                              public testing::WithParamInterface<DamageCase> {};

// An encoder that damages the sound one way, behind the real encoder, at a few option rows: the
// MP3 has the source's length and often its level, but not its sound, and the source stays.
TEST_P(ReadBackRefusesDamage, TheSourceStaysBesideTheMp3) {
    const std::string script = WriteScript(
        scratch_.File("encoder"), std::string("exec '") + DAMAGING_ENCODER + "' " +
                                      GetParam().damage + " '" + scratch_.Path() + "' \"$@\"");
    const std::string source = dir_.File("song.wav");
    WriteSound(source, MakeSound(SoundKind::Music, 3.05));
    const std::string original = ReadFile(source);
    host_.replaceOriginal = true;
    const char* const rows[] = {" -m s -h -v -V 0 -p", " -b 32", " -m m"};
    for (std::size_t row = 0; row < std::size(rows); ++row) {
        const char* options = rows[row];
        SCOPED_TRACE(options);
        std::filesystem::remove(dir_.File("song.wav.mp3"));
        host_.endedBatches.clear();
        host_.command = CommandLine::Command(script, options);
        RunBatchFast(source);

        const FileResult result = GetParam().results[row];
        const std::vector<FinishedFile> files = {
            {"song.wav", result, "", result == kSound ? GetParam().from : 0}};
        EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
        const std::map<std::string, std::string> left = FolderContents(dir_.Path());
        EXPECT_EQ(NamesIn(left), (std::set<std::string>{"song.wav", "song.wav.mp3"}));
        EXPECT_EQ(left.at("song.wav"), original) << "the source changed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    RealEncoder, ReadBackRefusesDamage,
    testing::Values(
        DamageCase{"NoiseAtItsLevel", "noise", {kSound, kLevel, kSound}},
        DamageCase{"Backwards", "backwards", {kSound, kSound, kSound}},
        DamageCase{"ThreeSemitonesHigher", "pitch-up", {kSound, kSound, kSound}},
        DamageCase{"SpedUpAndPadded", "sped-up", {kSound, kSound, kSound}},
        DamageCase{"OneChannelZeroed", "channel-zeroed", {kLevel, kLevel, kLevel}},
        DamageCase{"LeftChannelOnly", "left-only", {kSound, kSound, kSound}},
        // Silent from 1.5 s less half a second: the second window is the first to fail.
        DamageCase{"SilentSecondInTheMiddle", "silent-second", {kSound, kSound, kSound}, 1},
        DamageCase{"LastTwoSecondsSilent", "last-two-silent", {kLevel, kLevel, kLevel}},
        // Silent from 1.83 s: the second window keeps enough to follow, the third does not.
        DamageCase{"LastFortyPercentSilent", "last-forty-silent", {kSound, kSound, kSound}, 2}),
    [](const testing::TestParamInfo<DamageCase>& row) { return row.param.name; });

// An encoder that fills the disk and fails: the summary says why the source stayed.
TEST_F(ReadBackSafetyTest, AnEncoderThatRanOutOfRoomIsToldAsDiskFull) {
    TmpfsMount disk(dir_.File("disk"), "256k");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    const std::string source = disk.Path() + "/song.wav";
    WriteSoundFile(source, Tone());
    host_.command = CommandLine::Command(
        WriteScript(scratch_.File("encoder"),
                    "for last; do :; done\nhead -c 1000000 /dev/zero > \"$last\"\nexit 1"),
        " -m s");
    host_.replaceOriginal = true;
    RunBatch(source);

    const std::vector<FinishedFile> files = {{"song.wav", FileResult::DiskFull}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
    EXPECT_TRUE(std::filesystem::exists(source));
}

}  // namespace
