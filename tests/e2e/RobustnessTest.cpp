// Conversions under strain: many files, a killed encoder, a full or read-only folder. In every
// case nothing may be lost: a source goes only when its MP3 is complete and named.
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "RealBatchTest.h"
#include "TmpfsMount.h"

namespace {

using RobustnessTest = RealBatchTest;

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's quarantine holds freed memory on purpose, so resident size says nothing there.
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif

// The count includes the descriptor that the listing itself holds open, so only the difference
// between two calls has meaning.
int OpenDescriptors() {
    const auto fds = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<int>(std::distance(begin(fds), end(fds)));
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            // Skips the six characters of the label; stol then passes over the blanks and stops
            // before the unit.
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// The extension includes its dot and is compared by case, so ".wav" does not count "SONG.WAV".
int CountFiles(const std::string& folder, const std::string& extension) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += entry.path().extension() == extension;
    }
    return count;
}

TEST_F(RobustnessTest, ThousandTinyFilesLeakNoDescriptorsOrMemory) {
    constexpr int kFiles = 1000;
    for (int i = 0; i < kFiles; ++i) {
        AddWav("tiny" + std::to_string(i) + ".wav", 20);
    }
    // One conversion before the baseline lets one-time allocations and descriptors settle, so they
    // are not taken for leaks. Its name lies outside the later pattern, yet its two files add one
    // to each count below.
    AddWav("warm-up.wav", 20);
    RunBatchFast(dir_.File("warm-up.wav"));
    const int descriptorsBefore = OpenDescriptors();
    const long residentBefore = ResidentKilobytes();

    RunBatchFast(dir_.File("tiny*.wav"));

    EXPECT_EQ(CountFiles(dir_.Path(), ".mp3"), kFiles + 1);
    EXPECT_EQ(CountFiles(dir_.Path(), ".wav"), kFiles + 1);
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
    if (kMeasuresMemory) {
        // Spread over 1000 files, this allows about 4 kB of growth per file.
        EXPECT_LT(ResidentKilobytes() - residentBefore, 4096);
    }
}

TEST_F(RobustnessTest, KilledEncoderKeepsItsSourceAndBatchGoesOn) {
    // Two minutes of sound keep the encoder busy long enough to be stopped midway.
    AddWav("1-long.wav", 120000);
    AddWav("2-short.wav");
    host_.replaceOriginal = true;
    QObject::connect(&launcher_, &ProcessLauncher::RunOutput, [this](RunId run, const QByteArray&) {
        // Only the first run is stopped, at its first output; the second must still finish and
        // replace its source.
        if (run == 1) {
            launcher_.Stop(run);
        }
    });
    RunBatch(dir_.File("*.wav"));

    EXPECT_TRUE(Exists(dir_.File("1-long.wav")));
    EXPECT_FALSE(Exists(dir_.File("1-long.mp3")));
    EXPECT_FALSE(Exists(dir_.File("2-short.wav")));
    ExpectValidMp3(dir_.File("2-short.mp3"));
}

TEST_F(RobustnessTest, FullDiskDuringEncodingKeepsSource) {
    TmpfsMount disk(dir_.File("small"), "900k");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    // The source takes 216 of the disk's 225 pages of 4 KiB, which leaves 36 KiB for the output.
    const std::string source = AddWav("small/SONG.WAV", 5000);  // 882 kB, the MP3 cannot fit
    host_.replaceOriginal = true;
    RunBatch(source);
    EXPECT_TRUE(Exists(source));
    EXPECT_FALSE(Exists(dir_.File("small/SONG.mp3")));
}

TEST_F(RobustnessTest, ReadOnlyFolderKeepsSourceAndShowsNothing) {
    TmpfsMount disk(dir_.File("ro"), "2m");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    const std::string source = AddWav("ro/SONG.WAV");
    // The source has to be written before this, since nothing can be created in the folder
    // afterwards.
    ASSERT_TRUE(disk.MakeReadOnly());
    host_.replaceOriginal = true;
    RunBatch(source);
    EXPECT_TRUE(Exists(source));
    EXPECT_FALSE(Exists(dir_.File("ro/SONG.mp3")));
    // The source must stay without an attempt to erase it being reported as failed.
    EXPECT_TRUE(host_.eraseFailures.empty());
}

}  // namespace
