/*
 * Opens the file once and uses that descriptor twice: FindSoundExtent and ReadHeader learn where
 * the sound lies and how its samples are coded, then a ByteWindow over just those bytes is opened
 * again as headerless samples. ReadLevels goes through that second handle block by block and sums
 * the squares. The two libsndfile handles do not disturb each other, because the window reads at
 * explicit offsets. A failure at any of these stages gives no result.
 */
#include "SourceSound.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <memory>
#include <span>
#include <vector>

#include "SoundExtent.h"
#include "SoundLevel.h"

namespace {

// Also how often a stop is noticed: ReadLevels looks at the token once per block.
constexpr sf_count_t kBlockFrames = 4096;

// Owns the descriptor; a copy would close it a second time.
struct FdCloser {
    int fd;
    ~FdCloser() { close(fd); }
};

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

// One stretch of a file, seen by libsndfile as a whole file of raw samples: the header's sizes
// are not trusted, so the sound is read as bare samples from where it starts.
struct ByteWindow {
    // Borrowed, so the FdCloser must outlive the window. `position` counts from `start` and stays
    // within 0 to `length`.
    int fd;
    sf_count_t start;
    sf_count_t length;
    sf_count_t position = 0;
};

sf_count_t WindowLength(void* data) {
    return static_cast<ByteWindow*>(data)->length;
}

sf_count_t WindowSeek(sf_count_t offset, int whence, void* data) {
    auto* window = static_cast<ByteWindow*>(data);
    const sf_count_t base = whence == SEEK_CUR   ? window->position
                            : whence == SEEK_END ? window->length
                                                 : 0;
    // With a length of 1000, seeking 10 past the end stays at 1000, so WindowRead never computes a
    // negative remainder.
    window->position = std::clamp<sf_count_t>(base + offset, 0, window->length);
    return window->position;
}

sf_count_t WindowRead(void* into, sf_count_t count, void* data) {
    auto* window = static_cast<ByteWindow*>(data);
    // At position 900 of 1000, a request for 4096 bytes is cut to 100, which keeps chunks behind
    // the sound from being read as samples.
    const sf_count_t wanted = std::min(count, window->length - window->position);
    sf_count_t got = 0;
    while (got < wanted) {
        // pread leaves the descriptor's own offset alone. A short read is continued; an error or
        // the file's end returns what was gathered so far.
        const ssize_t n = pread(window->fd, static_cast<char*>(into) + got,
                                static_cast<std::size_t>(wanted - got),
                                static_cast<off_t>(window->start + window->position + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += n;
    }
    window->position += got;
    return got;
}

sf_count_t WindowWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t WindowTell(void* data) {
    return static_cast<ByteWindow*>(data)->position;
}

// Bytes per sample of the kinds whose samples have a fixed size; 0 for any other.
int SampleBytes(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
            return 1;
        case SF_FORMAT_PCM_16:
            return 2;
        case SF_FORMAT_PCM_24:
            return 3;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return 4;
        case SF_FORMAT_DOUBLE:
            return 8;
        default:
            return 0;
    }
}

// The byte order of the file's samples, as libsndfile found it in the header.
int SampleEndian(SNDFILE* file) {
    // The answer is relative to this machine: big-endian samples on a little-endian host need
    // swapping, and false != true gives big.
    const bool swapped = sf_command(file, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE;
    const bool big = (std::endian::native == std::endian::big) != swapped;
    return big ? SF_ENDIAN_BIG : SF_ENDIAN_LITTLE;
}

// The header as libsndfile reads it, which is how the encoder reads it too.
std::optional<SF_INFO> ReadHeader(int fd, int& rawFormat) {
    SF_INFO info{};
    // SF_FALSE leaves the descriptor open when this handle closes, since the caller still reads
    // from it.
    const Sndfile file(sf_open_fd(fd, SFM_READ, &info, SF_FALSE));
    if (!file || SampleBytes(info.format) == 0 || info.channels <= 0 || info.samplerate <= 0) {
        return std::nullopt;
    }
    // Same sample coding without a container; the byte order must be explicit, as raw data has no
    // header to tell it.
    rawFormat = SF_FORMAT_RAW | (info.format & SF_FORMAT_SUBMASK) | SampleEndian(file.get());
    return info;
}

struct Levels {
    double meanSquare = 0;
    double mixMeanSquare = 0;
};

// Averages each frame's channels into `mix`.
void MixDown(std::span<const float> frames, int channels, std::vector<float>& mix) {
    // A stereo frame of 0.5 and -0.5 averages to 0, so opposed channels count in meanSquare but
    // vanish from mixMeanSquare.
    mix.resize(frames.size() / static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < mix.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            sum += frames[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        }
        mix[i] = sum / static_cast<float>(channels);
    }
}

// The levels of `frames` frames of `file`; nothing when fewer are there or when stopped.
std::optional<Levels> ReadLevels(SNDFILE* file, int channels, std::uint64_t frames,
                                 const std::stop_token& stop) {
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames * channels));
    std::vector<float> mix;
    double sum = 0;
    double mixSum = 0;
    std::uint64_t read = 0;
    while (read < frames) {
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        const sf_count_t got = sf_readf_float(file, block.data(), kBlockFrames);
        if (got <= 0) {
            return std::nullopt;
        }
        const auto samples = std::span(block).first(static_cast<std::size_t>(got * channels));
        sum += SumOfSquares(samples);
        MixDown(samples, channels, mix);
        mixSum += SumOfSquares(mix);
        read += static_cast<std::uint64_t>(got);
    }
    // A sound of no frames has zero levels; dividing by its count would give NaN.
    if (read != frames || frames == 0) {
        return Levels{};
    }
    const auto count = static_cast<double>(frames);
    return Levels{.meanSquare = sum / (count * channels), .mixMeanSquare = mixSum / count};
}

}  // namespace

std::optional<SourceSound> ReadSourceSound(const std::string& path, std::stop_token stop) {
    // Non-blocking, so that a FIFO at the path cannot hold the reading.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    const FdCloser closer{fd};
    const auto extent = FindSoundExtent(fd);
    int rawFormat = 0;
    const auto header = extent ? ReadHeader(fd, rawFormat) : std::nullopt;
    if (!header) {
        return std::nullopt;
    }
    // Not zero, since ReadHeader refused unknown sample sizes and channel counts below 1. For
    // 16-bit stereo it is 4: 1002 bytes make 250 frames, and the window is 1000 bytes long.
    const auto frameBytes = static_cast<std::uint64_t>(SampleBytes(rawFormat) * header->channels);
    SourceSound sound{.sampleRate = header->samplerate,
                      .frames = extent->bytes / frameBytes,
                      .headerFrames = extent->headerBytes / frameBytes};
    ByteWindow window{.fd = fd,
                      .start = static_cast<sf_count_t>(extent->offset),
                      .length = static_cast<sf_count_t>(sound.frames * frameBytes)};
    SF_VIRTUAL_IO io{WindowLength, WindowSeek, WindowRead, WindowWrite, WindowTell};
    SF_INFO raw{.frames = 0,
                .samplerate = header->samplerate,
                .channels = header->channels,
                .format = rawFormat,
                .sections = 0,
                .seekable = 0};
    // Keeps a pointer to `window`, which is declared earlier and so outlives it.
    const Sndfile samples(sf_open_virtual(&io, SFM_READ, &raw, &window));
    const auto levels =
        samples ? ReadLevels(samples.get(), header->channels, sound.frames, stop) : std::nullopt;
    if (!levels) {
        return std::nullopt;
    }
    sound.meanSquare = levels->meanSquare;
    sound.mixMeanSquare = levels->mixMeanSquare;
    return sound;
}
