#include "Mp3Decoding.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <span>
#include <vector>

#include "LameTag.h"
#include "ReadAt.h"
#include "SoundLevel.h"

namespace {

constexpr std::size_t kBlockSamples = 16 * 1024;
constexpr std::size_t kId3v2HeaderBytes = 10;
// Enough of the first frame for its Xing/Info header and the LAME tag that follows it.
constexpr std::size_t kTagFrameBytes = 512;

// Float output, so that a clipped encoding reads as the full scale it reached.
bool AllowOnlyFloat(mpg123_handle* handle) {
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    if (mpg123_format_none(handle) != MPG123_OK) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32) !=
            MPG123_OK) {
            return false;
        }
    }
    return true;
}

mpg123_handle* NewHandle() {
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    // No resync: a frame that does not decode must fail the reading, not be skipped.
    if (handle &&
        mpg123_param(handle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_NO_RESYNC, 0) ==
            MPG123_OK &&
        AllowOnlyFloat(handle)) {
        return handle;
    }
    mpg123_delete(handle);
    return nullptr;
}

}  // namespace

std::unique_ptr<Mp3Decoding> Mp3Decoding::Open(const std::string& path) {
    // Non-blocking, so that a FIFO at the path cannot hold the reading.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info;
    mpg123_handle* handle = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? NewHandle() : nullptr;
    if (!handle) {
        close(fd);
        return nullptr;
    }
    std::unique_ptr<Mp3Decoding> decoding(new Mp3Decoding(fd, handle));
    if (mpg123_open_fd(handle, fd) != MPG123_OK || !decoding->ReadLayout()) {
        return nullptr;
    }
    return decoding;
}

Mp3Decoding::~Mp3Decoding() {
    mpg123_close(handle_);
    mpg123_delete(handle_);
    close(fd_);
}

// Reading the format decodes up to the first audio frame, past the tag that tells the delay.
bool Mp3Decoding::ReadLayout() {
    long rate = 0;
    int encoding = 0;
    mpg123_frameinfo2 frame{};
    if (mpg123_getformat(handle_, &rate, &layout_.channels, &encoding) != MPG123_OK ||
        mpg123_info2(handle_, &frame) != MPG123_OK || frame.layer != 3) {
        return false;
    }
    long delay = -1;
    mpg123_getstate2(handle_, MPG123_ENC_DELAY, &delay, nullptr);
    layout_.sampleRate = static_cast<int>(rate);
    layout_.samplesPerMp3Frame = frame.version == MPG123_1_0 ? 1152 : 576;
    layout_.gapless = delay >= 0;
    layout_.lowpassHz = ReadLowpass();
    return true;
}

// The first frame follows an ID3v2 tag, whose size is kept in 7-bit bytes.
int Mp3Decoding::ReadLowpass() const {
    std::vector<unsigned char> bytes(kId3v2HeaderBytes);
    std::size_t first = 0;
    if (ReadAt(fd_, bytes.data(), bytes.size(), 0) == bytes.size() && bytes[0] == 'I' &&
        bytes[1] == 'D' && bytes[2] == '3') {
        first = kId3v2HeaderBytes + (bytes[6] << 21 | bytes[7] << 14 | bytes[8] << 7 | bytes[9]);
    }
    bytes.resize(kTagFrameBytes);
    const std::size_t got = ReadAt(fd_, bytes.data(), bytes.size(), first);
    if (got == 0) {
        return 0;
    }
    return LameLowpassHz(std::span(bytes).first(got)).value_or(0);
}

std::optional<Mp3Measure> Mp3Decoding::Measure(std::uint64_t from, std::uint64_t count,
                                               const std::stop_token& stop,
                                               const Samples& stretch) {
    std::vector<float> block(kBlockSamples);
    const auto channels = static_cast<std::uint64_t>(layout_.channels);
    const std::uint64_t first = from * channels;
    const std::uint64_t end = (from + count) * channels;
    std::uint64_t samples = 0;
    double sum = 0;
    for (;;) {
        if (stop.stop_requested()) {
            return std::nullopt;
        }
        std::size_t bytes = 0;
        const int result = mpg123_read(handle_, block.data(), block.size() * sizeof(float), &bytes);
        if (result != MPG123_OK && result != MPG123_DONE) {
            return std::nullopt;
        }
        const std::uint64_t got = bytes / sizeof(float);
        // The part of this block that lies inside the stretch asked for.
        const std::uint64_t inFrom = std::clamp(first, samples, samples + got) - samples;
        const std::uint64_t inTo = std::clamp(end, samples, samples + got) - samples;
        const auto inStretch = std::span<const float>(block).subspan(inFrom, inTo - inFrom);
        sum += SumOfSquares(inStretch);
        if (stretch && !inStretch.empty()) {
            stretch(inStretch);
        }
        samples += got;
        if (result == MPG123_DONE) {
            break;
        }
    }
    Mp3Measure measure{.frames = samples / channels, .meanSquare = 0};
    const std::uint64_t counted = std::min(end, samples) - std::min(first, samples);
    measure.meanSquare = counted > 0 ? sum / static_cast<double>(counted) : 0.0;
    return measure;
}
