#include "SoundExtent.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::uint64_t kContainerBytes = 12;
constexpr std::uint64_t kChunkHeaderBytes = 8;
// A file of more chunks than this is not one a recorder wrote; walking it would only cost time.
constexpr int kMostChunks = 4096;
constexpr std::uint32_t kSizeInDs64 = 0xFFFFFFFF;

enum class Container { Riff, Rifx, Rf64, Aiff };

struct Chunk {
    std::string id;
    std::uint64_t offset = 0;  // of its header
    std::uint32_t size = 0;
};

class ChunkReader {
  public:
    ChunkReader(int fd, std::uint64_t fileSize, bool bigEndian)
        : fd_(fd), fileSize_(fileSize), bigEndian_(bigEndian) {}

    std::uint64_t FileSize() const { return fileSize_; }

    bool Read(std::uint64_t offset, void* into, std::size_t length) const {
        std::size_t got = 0;
        auto* bytes = static_cast<char*>(into);
        while (got < length) {
            const ssize_t n =
                pread(fd_, bytes + got, length - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

    std::optional<std::uint64_t> Number(std::uint64_t offset, int bytes) const {
        std::array<unsigned char, 8> raw{};
        if (!Read(offset, raw.data(), static_cast<std::size_t>(bytes))) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const unsigned char byte =
                raw[static_cast<std::size_t>(bigEndian_ ? i : bytes - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }

    // The chunk whose header is at `offset`, if its id is four printable characters.
    std::optional<Chunk> ChunkAt(std::uint64_t offset) const {
        std::string id(4, '\0');
        if (fileSize_ - std::min(offset, fileSize_) < kChunkHeaderBytes ||
            !Read(offset, id.data(), id.size())) {
            return std::nullopt;
        }
        for (const char c : id) {
            if (c < 0x20 || c > 0x7E) {
                return std::nullopt;
            }
        }
        const auto size = Number(offset + 4, 4);
        if (!size) {
            return std::nullopt;
        }
        return Chunk{std::move(id), offset, static_cast<std::uint32_t>(*size)};
    }

  private:
    int fd_;
    std::uint64_t fileSize_;
    bool bigEndian_;
};

// Chunks are padded to an even length in both families.
std::uint64_t NextChunk(std::uint64_t start, std::uint64_t size) {
    return start + kChunkHeaderBytes + size + (size & 1);
}

std::optional<Container> ContainerOf(const ChunkReader& reader) {
    std::array<char, kContainerBytes> header{};
    if (!reader.Read(0, header.data(), header.size())) {
        return std::nullopt;
    }
    const std::string_view container(header.data(), 4);
    const std::string_view form(header.data() + 8, 4);
    if (form == "WAVE") {
        if (container == "RIFF") {
            return Container::Riff;
        }
        if (container == "RIFX") {
            return Container::Rifx;
        }
        if (container == "RF64") {
            return Container::Rf64;
        }
    }
    if (container == "FORM" && (form == "AIFF" || form == "AIFC")) {
        return Container::Aiff;
    }
    return std::nullopt;
}

// Whether whole chunks follow from `offset` up to the end of the file (a missing last pad byte
// allowed), which tells a LIST chunk after the sound from sound that its header did not count.
bool ChunksToTheEnd(const ChunkReader& reader, std::uint64_t offset) {
    for (int i = 0; i < kMostChunks; ++i) {
        if (offset >= reader.FileSize()) {
            return offset <= reader.FileSize() + 1;
        }
        const auto chunk = reader.ChunkAt(offset);
        if (!chunk) {
            return false;
        }
        offset = NextChunk(offset, chunk->size);
    }
    return false;
}

// `next` is where the chunk after the sound's starts, by the sound chunk's size. Some writers
// leave out the pad byte after an odd-sized sound, so the next chunk may start right at its end.
SoundExtent ExtentOf(const ChunkReader& reader, std::uint64_t offset, std::uint64_t headerBytes,
                     std::uint64_t next) {
    const std::uint64_t rest = reader.FileSize() - std::min(offset, reader.FileSize());
    const std::uint64_t end = offset + headerBytes;
    SoundExtent extent{.offset = offset, .headerBytes = headerBytes, .bytes = rest};
    if (headerBytes <= rest &&
        (ChunksToTheEnd(reader, next) || (end != next && ChunksToTheEnd(reader, end)))) {
        extent.bytes = headerBytes;
    }
    return extent;
}

// An RF64 file keeps the sound's 64-bit size in its ds64 chunk, whose second field it is.
std::optional<std::uint64_t> Ds64DataSize(const ChunkReader& reader, const Chunk& ds64) {
    return reader.Number(ds64.offset + kChunkHeaderBytes + 8, 8);
}

std::optional<SoundExtent> FindWaveSound(const ChunkReader& reader) {
    std::optional<std::uint64_t> ds64Size;
    std::uint64_t offset = kContainerBytes;
    for (int i = 0; i < kMostChunks; ++i) {
        const auto chunk = reader.ChunkAt(offset);
        if (!chunk) {
            return std::nullopt;
        }
        if (chunk->id == "ds64") {
            ds64Size = Ds64DataSize(reader, *chunk);
        }
        if (chunk->id == "data") {
            const std::uint64_t claimed =
                chunk->size == kSizeInDs64 && ds64Size ? *ds64Size : chunk->size;
            return ExtentOf(reader, offset + kChunkHeaderBytes, claimed,
                            NextChunk(offset, claimed));
        }
        offset = NextChunk(offset, chunk->size);
    }
    return std::nullopt;
}

// SSND starts with an offset to the first sound byte and a block size; its size counts both.
std::optional<SoundExtent> FindAiffSound(const ChunkReader& reader) {
    constexpr std::uint64_t kSsndFieldBytes = 8;
    std::uint64_t offset = kContainerBytes;
    for (int i = 0; i < kMostChunks; ++i) {
        const auto chunk = reader.ChunkAt(offset);
        if (!chunk) {
            return std::nullopt;
        }
        if (chunk->id == "SSND") {
            const auto skip = reader.Number(offset + kChunkHeaderBytes, 4);
            if (!skip) {
                return std::nullopt;
            }
            const std::uint64_t before = kSsndFieldBytes + *skip;
            const std::uint64_t claimed = chunk->size > before ? chunk->size - before : 0;
            return ExtentOf(reader, offset + kChunkHeaderBytes + before, claimed,
                            NextChunk(offset, before + claimed));
        }
        offset = NextChunk(offset, chunk->size);
    }
    return std::nullopt;
}

}  // namespace

std::optional<SoundExtent> FindSoundExtent(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    const auto container = ContainerOf(ChunkReader(fd, fileSize, false));
    if (!container) {
        return std::nullopt;
    }
    const bool bigEndian = *container == Container::Rifx || *container == Container::Aiff;
    ChunkReader reader(fd, fileSize, bigEndian);
    return *container == Container::Aiff ? FindAiffSound(reader) : FindWaveSound(reader);
}
