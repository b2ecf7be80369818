#include "SourceSound.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "ReadAt.h"
#include "SoundComparison.h"
#include "SoundExtent.h"
#include "SoundLevel.h"

namespace {

constexpr sf_count_t kBlockFrames = 4096;
// The rates recorders make lie well inside these; one outside is a damaged header (an AIFF's
// infinite or NaN rate reads as 67,108,864 Hz), from which the encoder makes a blip.
constexpr int kLeastRate = 1000;
constexpr int kMostRate = 768000;

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

// One stretch of a file, seen by libsndfile as a whole file of raw samples: the header's sizes
// are not trusted, so the sound is read as bare samples from where it starts.
struct ByteWindow {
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
    window->position = std::clamp<sf_count_t>(base + offset, 0, window->length);
    return window->position;
}

sf_count_t WindowRead(void* into, sf_count_t count, void* data) {
    auto* window = static_cast<ByteWindow*>(data);
    const sf_count_t wanted = std::min(count, window->length - window->position);
    const auto got = static_cast<sf_count_t>(
        ReadAt(window->fd, into, static_cast<std::size_t>(wanted),
               static_cast<std::uint64_t>(window->start + window->position)));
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
    const bool swapped = sf_command(file, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) == SF_TRUE;
    const bool big = (std::endian::native == std::endian::big) != swapped;
    return big ? SF_ENDIAN_BIG : SF_ENDIAN_LITTLE;
}

// Reads a libsndfile handle block by block, up to a count of frames.
class SndfileSamples : public SourceSamples {
  public:
    std::optional<std::span<const float>> Next() override {
        const auto wanted = static_cast<sf_count_t>(
            std::min<std::uint64_t>(kBlockFrames, sound_.frames - delivered_));
        if (wanted == 0) {
            return std::span<const float>();
        }
        const sf_count_t got = sf_readf_float(file_.get(), block_.data(), wanted);
        if (got <= 0) {
            return std::nullopt;
        }
        delivered_ += static_cast<std::uint64_t>(got);
        return std::span<const float>(block_).first(static_cast<std::size_t>(got) *
                                                    static_cast<std::size_t>(sound_.channels));
    }

  protected:
    SndfileSamples(int fd, const SF_INFO& header) : fd_(fd) {
        sound_.sampleRate = header.samplerate;
        sound_.channels = header.channels;
        sound_.headerDamaged = header.samplerate < kLeastRate || header.samplerate > kMostRate;
        block_.resize(static_cast<std::size_t>(kBlockFrames * header.channels));
    }
    ~SndfileSamples() override {
        file_.reset();
        close(fd_);
    }

    int fd_;
    Sndfile file_;

  private:
    std::vector<float> block_;
    std::uint64_t delivered_ = 0;
};

// Samples of a fixed size, read as bare samples over the stretch the bytes hold.
class RawSamples : public SndfileSamples {
  public:
    RawSamples(int fd, const SF_INFO& header, int rawFormat, const SoundExtent& extent)
        : SndfileSamples(fd, header) {
        const auto frameBytes =
            static_cast<std::uint64_t>(SampleBytes(rawFormat) * header.channels);
        sound_.frames = extent.bytes / frameBytes;
        sound_.headerFrames = extent.headerBytes / frameBytes;
        sound_.headerDamaged = sound_.headerDamaged || extent.offsetPastChunk;
        window_ = {.fd = fd,
                   .start = static_cast<sf_count_t>(extent.offset),
                   .length = static_cast<sf_count_t>(sound_.frames * frameBytes)};
        SF_INFO raw{.frames = 0,
                    .samplerate = header.samplerate,
                    .channels = header.channels,
                    .format = rawFormat,
                    .sections = 0,
                    .seekable = 0};
        file_.reset(sf_open_virtual(&io_, SFM_READ, &raw, &window_));
    }
    bool IsOpen() const { return file_ != nullptr; }

  private:
    ByteWindow window_{};
    SF_VIRTUAL_IO io_{WindowLength, WindowSeek, WindowRead, WindowWrite, WindowTell};
};

// Samples that take decoding (ADPCM, GSM): the bytes' extent says nothing of their count, so
// libsndfile's count is taken, as the encoder takes it.
class DecodedSamples : public SndfileSamples {
  public:
    DecodedSamples(int fd, const SF_INFO& header, Sndfile file) : SndfileSamples(fd, header) {
        sound_.frames = static_cast<std::uint64_t>(header.frames);
        sound_.headerFrames = sound_.frames;
        file_ = std::move(file);
    }
};

}  // namespace

std::unique_ptr<SourceSamples> SourceSamples::Open(const std::string& path) {
    // Non-blocking, so that a FIFO at the path cannot hold the reading.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    const auto extent = FindSoundExtent(fd);
    SF_INFO header{};
    // The header as libsndfile reads it, which is how the encoder reads it too.
    Sndfile file(extent ? sf_open_fd(fd, SFM_READ, &header, SF_FALSE) : nullptr);
    if (!file || header.channels <= 0 || header.samplerate <= 0 || header.frames < 0) {
        close(fd);
        return nullptr;
    }
    if (SampleBytes(header.format) == 0) {
        return std::make_unique<DecodedSamples>(fd, header, std::move(file));
    }
    const int rawFormat =
        SF_FORMAT_RAW | (header.format & SF_FORMAT_SUBMASK) | SampleEndian(file.get());
    file.reset();
    auto raw = std::make_unique<RawSamples>(fd, header, rawFormat, *extent);
    return raw->IsOpen() ? std::move(raw) : nullptr;
}

void SourceLevels::Add(std::span<const float> block, int channels) {
    sum_ += SumOfSquares(block);
    FitChannels(block, channels, 1, mix_);
    mixSum_ += SumOfSquares(mix_);
}

void SourceLevels::Fill(SourceSound& sound) const {
    if (sound.frames > 0) {
        const auto count = static_cast<double>(sound.frames);
        sound.meanSquare = sum_ / (count * sound.channels);
        sound.mixMeanSquare = mixSum_ / count;
    }
}
