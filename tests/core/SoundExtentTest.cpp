// Where the sound lies in small files made byte by byte, and how much of it the header claims:
// the sizes a crashed recorder or a careless editor leaves, chunks around the sound, RF64's
// 64-bit size and AIFF's offset.
#include "SoundExtent.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "SoundChunks.h"
#include "TempDir.h"

namespace {

constexpr std::uint64_t kHeld = 400;  // sound bytes in each file
const std::string kSound(kHeld, 'S');
const std::string kFormat = FormatChunk(2, 44100, 16);
const std::string kList = Chunk("LIST", "INFOINAM" + LittleEndian(4, 4) + "abc" + '\0');

struct ExtentCase {
    const char* name;
    std::string bytes;
    std::optional<SoundExtent> extent;
};

// After the 12 bytes of the container, the format chunk and the sound chunk's own header.
constexpr std::uint64_t kWaveSoundAt = 12 + 24 + 8;

SoundExtent Extent(std::uint64_t offset, std::uint64_t headerBytes, std::uint64_t bytes) {
    return {.offset = offset, .headerBytes = headerBytes, .bytes = bytes};
}

std::string Wave(std::uint32_t claimed, const std::string& after = "") {
    return WaveFile(kFormat + ChunkClaiming("data", claimed, kSound) + after);
}

// RF64 keeps the sizes in its ds64 chunk: the file's, the sound's and a sample count.
std::string Rf64(std::uint64_t claimed, const std::string& after = "") {
    const std::string ds64 = Chunk("ds64", LittleEndian(0, 8) + LittleEndian(claimed, 8) +
                                               LittleEndian(0, 8) + LittleEndian(0, 4));
    return WaveFile(ds64 + kFormat + ChunkClaiming("data", 0xFFFFFFFF, kSound) + after, "RF64");
}

// SSND opens with the offset of the first sound byte past its block-size field, and counts both
// fields in its size.
std::string Aiff(std::uint32_t skip, std::uint32_t claimed, const std::string& after = "") {
    const std::string comm = Chunk("COMM", std::string(18, '\0'), true, true);
    const std::string ssnd =
        ChunkClaiming("SSND", 8 + skip + claimed,
                      BigEndian(skip, 4) + BigEndian(0, 4) + std::string(skip, 'x') + kSound, true);
    return AiffFile(comm + ssnd + after);
}
constexpr std::uint64_t kAiffSoundAt = 12 + 26 + 16;

std::optional<SoundExtent> FindIn(const TempDir& dir, const std::string& bytes) {
    const int fd = open(dir.Write("sound", bytes).c_str(), O_RDONLY | O_CLOEXEC);
    const auto extent = FindSoundExtent(fd);
    close(fd);
    return extent;
}

TEST(SoundExtentTest, WhereTheSoundLiesAndWhatItsHeaderClaims) {
    const std::string junk = Chunk("junk", "abc");
    const std::string unpaddedJunk = Chunk("junk", "abc", false);
    const std::vector<ExtentCase> cases = {
        {"Whole", Wave(kHeld), Extent(kWaveSoundAt, kHeld, kHeld)},
        {"ListAfterTheSound", Wave(kHeld, kList), Extent(kWaveSoundAt, kHeld, kHeld)},
        // A crashed recorder's size of 0, and an editor's that is too small: the sound runs to
        // the end of the file.
        {"ClaimsNothing", Wave(0), Extent(kWaveSoundAt, 0, kHeld)},
        {"ClaimsLess", Wave(kHeld / 4), Extent(kWaveSoundAt, kHeld / 4, kHeld)},
        {"ClaimsLessWithListAfter", Wave(kHeld / 4, kList),
         Extent(kWaveSoundAt, kHeld / 4, kHeld + kList.size())},
        // Cut short: the sound is what is left.
        {"ClaimsMore", Wave(kHeld * 2), Extent(kWaveSoundAt, kHeld * 2, kHeld)},
        {"ClaimsMoreThanTheFileHoldsByOne", Wave(kHeld + 1),
         Extent(kWaveSoundAt, kHeld + 1, kHeld)},
        {"StrayBytesAfterTheSound", Wave(kHeld, "junk"), Extent(kWaveSoundAt, kHeld, kHeld + 4)},
        {"OddChunkBeforePadded", WaveFile(kFormat + junk + Chunk("data", kSound)),
         Extent(kWaveSoundAt + junk.size(), kHeld, kHeld)},
        {"OddChunkBeforeUnpadded", WaveFile(kFormat + unpaddedJunk + Chunk("data", kSound)),
         std::nullopt},
        {"OddSoundPaddedThenList", WaveFile(kFormat + Chunk("data", kSound + "S") + kList),
         Extent(kWaveSoundAt, kHeld + 1, kHeld + 1)},
        {"OddSoundUnpaddedThenList", WaveFile(kFormat + Chunk("data", kSound + "S", false) + kList),
         Extent(kWaveSoundAt, kHeld + 1, kHeld + 1)},
        {"OddSoundUnpaddedAtTheEnd", WaveFile(kFormat + Chunk("data", kSound + "S", false)),
         Extent(kWaveSoundAt, kHeld + 1, kHeld + 1)},
        {"OddChunkAfterUnpadded", Wave(kHeld, unpaddedJunk), Extent(kWaveSoundAt, kHeld, kHeld)},
        {"BigEndianRifx",
         WaveFile(Chunk("fmt ", std::string(16, '\0'), true, true) +
                      ChunkClaiming("data", kHeld, kSound, true) +
                      Chunk("LIST", "abcd", true, true),
                  "RIFX"),
         Extent(kWaveSoundAt, kHeld, kHeld)},
        {"Rf64", Rf64(kHeld), Extent(kWaveSoundAt + 36, kHeld, kHeld)},
        {"Rf64ListAfter", Rf64(kHeld, kList), Extent(kWaveSoundAt + 36, kHeld, kHeld)},
        {"Rf64ClaimsMore", Rf64(std::uint64_t{1} << 33),
         Extent(kWaveSoundAt + 36, std::uint64_t{1} << 33, kHeld)},
        {"Rf64ClaimsLess", Rf64(kHeld / 2), Extent(kWaveSoundAt + 36, kHeld / 2, kHeld)},
        {"Rf64WithoutDs64", WaveFile(kFormat + ChunkClaiming("data", 0xFFFFFFFF, kSound), "RF64"),
         Extent(kWaveSoundAt, 0xFFFFFFFF, kHeld)},
        {"Aiff", Aiff(0, kHeld), Extent(kAiffSoundAt, kHeld, kHeld)},
        {"AiffWithOffset", Aiff(6, kHeld), Extent(kAiffSoundAt + 6, kHeld, kHeld)},
        {"AiffChunkAfter", Aiff(6, kHeld, Chunk("ANNO", "note", true, true)),
         Extent(kAiffSoundAt + 6, kHeld, kHeld)},
        {"AiffClaimsMore", Aiff(0, kHeld * 2), Extent(kAiffSoundAt, kHeld * 2, kHeld)},
        {"AiffClaimsLess", Aiff(2, kHeld / 2), Extent(kAiffSoundAt + 2, kHeld / 2, kHeld)},
        {"NoSoundChunk", WaveFile(kFormat + kList), std::nullopt},
        {"NoSoundFile", "RIFF" + LittleEndian(4, 4) + "AVI " + kSound, std::nullopt},
        {"EmptyFile", "", std::nullopt},
    };
    TempDir dir;
    for (const ExtentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto extent = FindIn(dir, c.bytes);
        ASSERT_EQ(extent.has_value(), c.extent.has_value());
        if (extent) {
            EXPECT_EQ(extent->offset, c.extent->offset);
            EXPECT_EQ(extent->headerBytes, c.extent->headerBytes);
            EXPECT_EQ(extent->bytes, c.extent->bytes);
        }
    }
}

TEST(SoundExtentTest, NothingForWhatIsNoRegularFile) {
    TempDir dir;
    const int fd = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_FALSE(FindSoundExtent(fd).has_value());
    close(fd);
    EXPECT_FALSE(FindSoundExtent(-1).has_value());
}

}  // namespace
