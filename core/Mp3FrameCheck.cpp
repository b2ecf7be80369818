#include "Mp3FrameCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "ReadAt.h"
#include "RegularFile.h"

namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kId3v2HeaderBytes = 10;
constexpr std::size_t kId3v1Bytes = 128;

enum class MpegVersion { Mpeg1, Mpeg2, Mpeg25 };

struct FrameHeader {
    MpegVersion version;
    int sampleRate;
    std::size_t length;
    std::size_t sideInfoBytes;
};

std::optional<MpegVersion> VersionOf(unsigned bits) {
    switch (bits) {
        case 0:
            return MpegVersion::Mpeg25;
        case 2:
            return MpegVersion::Mpeg2;
        case 3:
            return MpegVersion::Mpeg1;
        default:
            return std::nullopt;
    }
}

int BitrateKbps(MpegVersion version, unsigned index) {
    static constexpr std::array<int, 15> kMpeg1{0,   32,  40,  48,  56,  64,  80, 96,
                                                112, 128, 160, 192, 224, 256, 320};
    static constexpr std::array<int, 15> kMpeg2{0,  8,  16, 24,  32,  40,  48, 56,
                                                64, 80, 96, 112, 128, 144, 160};
    return version == MpegVersion::Mpeg1 ? kMpeg1[index] : kMpeg2[index];
}

int SampleRate(MpegVersion version, unsigned index) {
    static constexpr std::array<int, 3> kMpeg1{44100, 48000, 32000};
    static constexpr int kDivisor[] = {1, 2, 4};
    return kMpeg1[index] / kDivisor[static_cast<int>(version)];
}

// A layer III frame header; free format and every reserved value are refused, since the
// encoder never writes them and a frame of unknown length cannot be walked past.
std::optional<FrameHeader> ParseHeader(std::span<const unsigned char> h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    const auto version = VersionOf((h[1] >> 3) & 3);
    const unsigned layer = (h[1] >> 1) & 3;
    const unsigned bitrateIndex = h[2] >> 4;
    const unsigned rateIndex = (h[2] >> 2) & 3;
    const bool padding = (h[2] >> 1) & 1;
    const bool mono = (h[3] >> 6) == 3;
    const unsigned emphasis = h[3] & 3;
    if (!version || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3 ||
        emphasis == 2) {
        return std::nullopt;
    }
    const bool mpeg1 = *version == MpegVersion::Mpeg1;
    const int sampleRate = SampleRate(*version, rateIndex);
    const int samplesPerFrameOver8 = mpeg1 ? 144 : 72;
    const std::size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    FrameHeader header;
    header.version = *version;
    header.sampleRate = sampleRate;
    header.length =
        static_cast<std::size_t>(samplesPerFrameOver8 * BitrateKbps(*version, bitrateIndex) * 1000 /
                                 sampleRate) +
        (padding ? 1 : 0);
    header.sideInfoBytes = sideInfo;
    return header;
}

std::uint32_t BigEndian32(std::span<const unsigned char> b) {
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           b[3];
}

bool StartsWith(std::span<const unsigned char> bytes, const char* text) {
    const std::size_t length = std::strlen(text);
    return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

// The whole bytes as a source for the walk.
class SpanSource {
  public:
    explicit SpanSource(std::span<const unsigned char> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const { return bytes_.size(); }
    // Empty when fewer than `length` bytes are there.
    std::span<const unsigned char> At(std::uint64_t offset, std::size_t length) {
        if (offset > bytes_.size() || bytes_.size() - offset < length) {
            return {};
        }
        return bytes_.subspan(offset, length);
    }

  private:
    std::span<const unsigned char> bytes_;
};

// Reads a file a window at a time, so a long file is walked without being held in memory.
class FileSource {
  public:
    FileSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    std::uint64_t Size() const { return size_; }
    // Empty when fewer than `length` bytes are there; what grows after the size was taken is
    // not read.
    std::span<const unsigned char> At(std::uint64_t offset, std::size_t length) {
        if (offset > size_ || size_ - offset < length) {
            return {};
        }
        if (offset < start_ || offset + length > start_ + window_.size()) {
            Fill(offset, std::max(length, kWindowBytes));
        }
        if (offset < start_ || offset + length > start_ + window_.size()) {
            return {};
        }
        return std::span<const unsigned char>(window_).subspan(offset - start_, length);
    }

  private:
    static constexpr std::size_t kWindowBytes = 64 * 1024;

    // A file that shrinks under the walk yields a short window, which the walk takes as a cut.
    void Fill(std::uint64_t offset, std::size_t length) {
        start_ = offset;
        window_.resize(length);
        const std::size_t got = ReadAt(fd_, window_.data(), length, offset);
        window_.resize(got);
    }

    int fd_;
    std::uint64_t size_;
    std::uint64_t start_ = 0;
    std::vector<unsigned char> window_;
};

// Where the audio starts: after an ID3v2 tag (its footer included), or at 0 without one.
template <typename Source>
std::optional<std::uint64_t> AudioStart(Source& source) {
    const auto tag = source.At(0, kId3v2HeaderBytes);
    if (tag.empty() || !StartsWith(tag, "ID3")) {
        return 0;
    }
    std::uint64_t size = 0;
    for (std::size_t i = 6; i < kId3v2HeaderBytes; ++i) {
        if (tag[i] & 0x80) {
            return std::nullopt;  // the size is sync-safe: its bytes never have the top bit set
        }
        size = (size << 7) | tag[i];
    }
    const bool footer = tag[5] & 0x10;
    const std::uint64_t end = kId3v2HeaderBytes + size + (footer ? kId3v2HeaderBytes : 0);
    if (end > source.Size()) {
        return std::nullopt;
    }
    return end;
}

template <typename Source>
bool EndsInId3v1(Source& source, std::uint64_t offset) {
    return source.Size() >= kId3v1Bytes && offset == source.Size() - kId3v1Bytes &&
           StartsWith(source.At(offset, 3), "TAG");
}

// What a Xing or Info tag in the first frame says; such a frame carries no audio.
struct TagFrame {
    bool isTag = false;
    std::optional<std::uint32_t> frames;
};

TagFrame ReadTagFrame(std::span<const unsigned char> frame, const FrameHeader& header) {
    constexpr std::uint32_t kFramesFlag = 1;
    // The encoder writes its tag right after the side information even when the header
    // announces a CRC, and reads it back from there.
    const auto at = frame.subspan(std::min(kHeaderBytes + header.sideInfoBytes, frame.size()));
    if (at.size() < 12 || !(StartsWith(at, "Xing") || StartsWith(at, "Info"))) {
        return {};
    }
    TagFrame tag{.isTag = true, .frames = std::nullopt};
    if ((BigEndian32(at.subspan(4)) & kFramesFlag) != 0) {
        tag.frames = BigEndian32(at.subspan(8));
    }
    return tag;
}

// The first frame as the encoder writes it before it knows what its tag will say: a header, then
// zeros. Still so at the end, the tag's update failed (a full disk), and the frames after it may
// be cut on a frame boundary; an audio frame is never all zeros, not even one of silence.
bool IsUnfilledTagFrame(std::span<const unsigned char> frame) {
    return std::all_of(frame.begin() + kHeaderBytes, frame.end(),
                       [](unsigned char byte) { return byte == 0; });
}

template <typename Source>
bool WalkIsWhole(Source& source) {
    const auto start = AudioStart(source);
    if (!start) {
        return false;
    }
    std::uint64_t offset = *start;
    std::optional<FrameHeader> first;
    TagFrame tag;
    std::uint64_t audioFrames = 0;
    while (offset != source.Size() && !EndsInId3v1(source, offset)) {
        const auto bytes = source.At(offset, kHeaderBytes);
        const auto header = bytes.empty() ? std::nullopt : ParseHeader(bytes);
        if (!header || (first && (header->version != first->version ||
                                  header->sampleRate != first->sampleRate))) {
            return false;
        }
        const auto frame = source.At(offset, header->length);
        if (frame.empty()) {
            return false;  // the last frame is cut
        }
        const bool isFirst = !first;
        if (isFirst) {
            if (IsUnfilledTagFrame(frame)) {
                return false;
            }
            first = header;
            tag = ReadTagFrame(frame, *header);
        }
        audioFrames += (isFirst && tag.isTag) ? 0 : 1;
        offset += header->length;
    }
    // The encoder (3.100) counts the frames after its tag frame, not the tag frame itself.
    return audioFrames > 0 && (!tag.frames || *tag.frames == audioFrames);
}

}  // namespace

bool IsWholeMp3(std::span<const unsigned char> bytes) {
    SpanSource source(bytes);
    return WalkIsWhole(source);
}

bool IsWholeMp3File(const std::string& path) {
    const RegularFile file(path);
    if (!file.IsOpen()) {
        return false;
    }
    FileSource source(file.Fd(), static_cast<std::uint64_t>(file.Size()));
    return WalkIsWhole(source);
}
