// Where an AIFF's sound lies when its SSND offset field points inside its chunk or past it.
#include "SoundExtent.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TempDir.h"

namespace {

std::string BigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A FORM AIFF of an SSND chunk only: its offset field, its block size, then `sound` bytes.
std::string AiffWithOffset(std::uint32_t offset, std::size_t sound) {
    const std::string ssnd = "SSND" + BigEndian32(static_cast<std::uint32_t>(8 + sound)) +
                             BigEndian32(offset) + BigEndian32(0) + std::string(sound, '\x11');
    return "FORM" + BigEndian32(static_cast<std::uint32_t>(4 + ssnd.size())) + "AIFF" + ssnd;
}

TEST(SoundExtentTest, AnOffsetPastTheSoundChunkIsTold) {
    const struct {
        const char* name;
        std::uint32_t offset;
        std::uint64_t at;
        std::uint64_t bytes;
        bool pastChunk;
    } kCases[] = {
        {"no offset", 0, 28, 400, false},
        {"offset inside the chunk", 16, 44, 384, false},
        {"offset to the chunk's very end", 400, 428, 0, false},
        {"offset a byte past its end", 401, 429, 0, true},
        {"offset near 4 GiB", 0xFFFFFFF0, 28 + 0xFFFFFFF0ull, 0, true},
    };
    TempDir dir;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("sound.aiff", AiffWithOffset(c.offset, 400));
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const auto extent = FindSoundExtent(fd);
        close(fd);
        ASSERT_TRUE(extent);
        EXPECT_EQ(extent->offset, c.at);
        EXPECT_EQ(extent->bytes, c.bytes);
        EXPECT_EQ(extent->offsetPastChunk, c.pastChunk);
    }
}

}  // namespace
